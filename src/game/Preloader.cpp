/*
 * Draws the loading screen: a gradient, a large rounded body, a progress bar behind a picture, two
 * eyes and a caption. Everything hangs under one buffer sprite, so removing that sprite takes the
 * whole screen down. onUpdate turns the load counts into a fraction, and update draws the bar from
 * the fraction it is given. The bar's geometry comes from the picture's size, which is known only
 * in the createBitmap callback.
 */
#include "game/Preloader.h"

#include "game/GemMask.h"
#include "kite/KtMake.h"
#include "kite/system/KtAssets.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/geom/Matrix.h"
#include "platform/text/TextFormatAlign.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr std::uint32_t kPurple = 0x7F5EFB;
constexpr std::uint32_t kPink = 0xFD60E2;
constexpr std::uint32_t kBodyColour = 0xCBBFD2;

// One pixel each way, so the scale set later is directly the width or height in pixels.
std::shared_ptr<platform::Shape> unitSquare(std::uint32_t colour) {
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(colour);
    shape->graphics().drawRect(0, 0, 1, 1);
    shape->graphics().endFill();
    return shape;
}

} // namespace

void Preloader::init() {
    // Start values for update, until the picture's callback in create measures the real ones.
    barStartY = 0;
    barHeight = 100;
    KtBasePreloader::init(MIN_DISPLAY_TIME);
    // The base counts loading as done from the start; here the screen waits
    // for the asset libraries, whose "complete" marks it loaded, so a slow
    // load never leaves an empty window.
    _loaded = false;
    _percent = 0;
}

void Preloader::onUpdate(int32_t loaded, int32_t total) {
    // Nothing to divide by: the last fraction stays. Otherwise 3 of 4 gives 0.75; the cast keeps
    // integer division from making that 0.
    if (total <= 0) return;
    _percent = std::clamp(static_cast<double>(loaded) / total, 0.0, 1.0);
}

void Preloader::create() {
    platform::Stage* stage = platform::Lib::stage();
    const double w = stage ? stage->stageWidth() : 1280;
    const double h = stage ? stage->stageHeight() : 720;
    buffer = std::make_shared<platform::Sprite>();
    addChild(buffer);

    bg = std::make_shared<platform::Shape>();
    platform::Matrix gradient;
    gradient.createGradientBox(w, h, M_PI / 180 * 105, 0, 0);
    bg->graphics().beginGradientFill(platform::GradientType::LINEAR, {kPurple, kPink}, {1, 1}, {0, 255}, gradient,
                                     platform::SpreadMethod::PAD, platform::InterpolationMethod::LINEAR_RGB, 0);
    bg->graphics().drawRect(0, 0, w, h);
    buffer->addChild(bg);

    body = std::make_shared<platform::Shape>();
    body->graphics().lineStyle(20, 0x000000, 1);
    body->graphics().beginFill(kBodyColour);
    // Reaches from a quarter of the height to 1.75 times it, so only the upper part shows: at 720
    // high, from 180 to 1260.
    body->graphics().drawEllipse(0, 0, w - 64, h * 1.5);
    body->graphics().endFill();
    body->setX(32);
    body->setY(h * 0.25);
    buffer->addChild(body);

    barBack = unitSquare(0xFFFFFF);
    buffer->addChild(barBack);
    barFront = unitSquare(kPurple);
    // Empty until the first update gives it a height.
    barFront->setScaleY(0);
    buffer->addChild(barFront);

    // Added after both bars, so the picture is drawn over them; they are inset by 5 at its edges.
    gemMask = createBitmap(GemMask::bitmapClass(), [&](const std::shared_ptr<platform::Bitmap>& b) {
        const double bw = b->width();
        const double bh = b->height();
        b->setX(w / 2 - bw / 2);
        b->setY(h / 2 - bh / 2);
        barBack->setX(b->x() + 5);
        barBack->setY(b->y() + 5);
        barBack->setScaleX(bw - 10);
        barBack->setScaleY(bh - 10);
        barFront->setX(b->x() + 5);
        // The front bar keeps 20 clear at both ends. For a picture 200 high it starts 180 below
        // the picture's top and can grow by 160, ending 20 below that top.
        barStartY = b->y() + bh - 20;
        barFront->setY(barStartY);
        barFront->setScaleX(bw - 10);
        barHeight = bh - 40;
    });
    buffer->addChild(gemMask);

    eyeLeft = kite::make<PreloaderEye>(w / 5.5);
    eyeLeft->setX(w / 2 - eyeLeft->width() * 0.7);
    eyeLeft->setY(h - eyeLeft->height() * 0.2);
    buffer->addChild(eyeLeft);
    eyeRight = kite::make<PreloaderEye>(w / 5.5);
    eyeRight->setX(w / 2 + eyeRight->width() * 0.7);
    eyeRight->setY(h - eyeRight->height() * 0.2);
    buffer->addChild(eyeRight);

    // Rounded to the nearest whole size: 72 for a height of 720.
    const double size = std::floor(h * 0.1 + 0.5);
    text = std::make_shared<platform::TextField>();
    text->setDefaultTextFormat(platform::TextFormat(kite::KtAssets::FONT_DEFAULT, size, 0xFFFFFF, true, false, false,
                                                    platform::TextFormatAlign::CENTER));
    text->setEmbedFonts(true);
    text->setSelectable(false);
    text->setMultiline(false);
    text->setY(size * 0.5);
    // The field spans the full width, so the centred caption sits in the middle of the screen.
    text->setWidth(w);
    text->setText("Loading...");
    buffer->addChild(text);
}

void Preloader::update(double percent) {
    if (barFront) {
        barFront->setScaleY(percent * barHeight);
        // y grows downwards, so the top moves up by as much as the bar grows and the foot stays
        // put. With a start of 180 and a height of 160, 0.5 gives a bar 80 high from 100 to 180.
        barFront->setY(barStartY - percent * barHeight);
    }
    if (eyeLeft) eyeLeft->update();
    if (eyeRight) eyeRight->update();
}

void Preloader::destroy() {
    // The null checks let this run before create or a second time.
    if (buffer) removeChild(buffer.get());
    buffer = nullptr;
    bg = nullptr;
    body = nullptr;
    barBack = nullptr;
    barFront = nullptr;
    gemMask = nullptr;
    text = nullptr;
    if (eyeLeft) eyeLeft->destroy();
    if (eyeRight) eyeRight->destroy();
    eyeLeft = nullptr;
    eyeRight = nullptr;
}

} // namespace game
