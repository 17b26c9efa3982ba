/*
 * Hides or reveals the screen with one sprite that either fades or slides. init builds the sprite
 * from the data's direction, colour and region; start puts it at its first position and hands the
 * end values to a tween, or to a timer when there is no duration to run. Both paths meet in
 * finishTween, which passes on to the base's delayed finish. Picture and movement depend on each
 * other: setTweenValues relies on the sizes and on the solid half that makeSprite produced.
 */
#include "kite/addons/transition/TransitionFade.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/VarTween.h"
#include "kite/util/KtGradient.h"
#include "kite/util/KtTimer.h"
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// A bitmap side from a size in pixels: truncated and kept within what the
// platform can make, so an empty or huge region cannot fail the transition.
int32_t bitmapSide(double size) { return std::clamp(toInt32(size), 1, platform::BitmapData::kMaxSide); }

} // namespace

void TransitionFade::init(const TransitionDataPtr& data) {
    TransitionEffect::init(data);
    const KtRect area = region();
    back = makeSprite(directionX(), directionY(), area);
    back->scrollFactor->set(0, 0);
    add(back);
}

std::shared_ptr<KtSprite> TransitionFade::makeSprite(double dirX, double dirY, const KtRect& region) {
    auto sprite = make<KtSprite>(region.x, region.y);
    const uint32_t color = _data ? _data->color : 0xFFFFFFFF;
    if (dirX == 0 && dirY == 0) {
        sprite->makeGraphic(bitmapSide(region.width), bitmapSide(region.height), color);
    } else if (dirX == 0) {
        makeStraightWipe(*sprite, false, dirY > 0, region);
    } else if (dirY == 0) {
        makeStraightWipe(*sprite, true, dirX > 0, region);
    } else {
        sprite->loadGraphic(getGradient());
        // Only the red, green and blue tint the gradient.
        sprite->set_color(color & 0xFFFFFF);
        // One gradient image serves all four diagonals; the signs of the direction choose the
        // mirroring.
        sprite->set_flipX(dirX < 0);
        sprite->set_flipY(dirY < 0);
    }
    return sprite;
}

// The line is twice as long as the region, half solid and half gradient. For a region 640 wide and
// a positive x direction it is 1280 by 1: pixels 0 to 639 stay solid, the gradient goes in at 640.
// Sliding x from -1280 to 0 brings the gradient in first and ends with the solid half on the
// screen.
void TransitionFade::makeStraightWipe(KtSprite& sprite, bool horizontal, bool positive, const KtRect& region) {
    const uint32_t color = _data ? _data->color : 0xFFFFFFFF;
    const double extent = horizontal ? region.width : region.height;
    // A graphic of its own: the gradient is written into its pixels, which
    // the cache's shared plain-colour graphic of that size must not get.
    if (horizontal) sprite.makeGraphic(bitmapSide(extent * 2), 1, color, true);
    else sprite.makeGraphic(1, bitmapSide(extent * 2), color, true);
    // The angle turns the gradient so that its solid end meets the solid half and its transparent
    // end leads.
    const int32_t angle = horizontal ? (positive ? 0 : 180) : (positive ? 90 : 270);
    const int32_t half = bitmapSide(extent);
    auto gradient = KtGradient::createGradientBitmapData(horizontal ? half : 1, horizontal ? 1 : half,
                                                         {color, 0x00000000}, 1, angle);
    if (auto pixels = sprite.get_pixels(); pixels && gradient) {
        platform::Point at(horizontal && positive ? extent : 0, !horizontal && positive ? extent : 0);
        // Merging is off, so the gradient's alpha replaces the solid pixels; blended over them,
        // the transparent end would still show the full colour.
        pixels->copyPixels(*gradient, gradient->rect(), at, nullptr, nullptr, false);
        gradient->dispose();
    }
    sprite.dirty = true;
    // Only the axis across the movement is stretched. Along the movement the sprite keeps its
    // doubled length, which setTweenValues reads.
    if (horizontal) sprite.scale->set(1, region.height);
    else sprite.scale->set(region.width, 1);
    sprite.updateHitbox();
}

KtGraphicPtr TransitionFade::getGradient() {
    KtGraphicPtr raw = BitmapFrontEnd::engineCache().add(std::string(GRADIENT_ASSET));
    // The canvas size is part of the key, so a canvas of another size gets its own bitmap instead
    // of one scaled for the old size.
    const std::string key =
        std::string(GRADIENT_ASSET) + ":" + std::to_string(KtG::width) + "x" + std::to_string(KtG::height);
    if (KtGraphicPtr found = BitmapFrontEnd::engineCache().get(key)) return found;
    const int32_t width = bitmapSide(std::floor(KtG::width * 2.5));
    const int32_t height = bitmapSide(KtG::height);
    auto bitmap = platform::BitmapData::create(width, height, true, 0x00000000);
    // Without the image (the cache has said so) the wipe runs unseen.
    if (raw && raw->get_bitmap() && raw->width > 0 && raw->height > 0) {
        // Each axis has its own factor: for a 640 by 480 canvas the target is 1600 by 480, so an
        // 800 by 240 image would be scaled by 2 in both.
        platform::Matrix scaling;
        scaling.scale(static_cast<double>(width) / raw->width, static_cast<double>(height) / raw->height);
        bitmap->draw(*raw->get_bitmap(), &scaling, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    }
    KtGraphicPtr graphic = BitmapFrontEnd::engineCache().add(bitmap, false, key);
    if (graphic) {
        graphic->persist = true;
        graphic->set_destroyOnNoUse(false);
    }
    return graphic;
}

void TransitionFade::start(int32_t status) {
    TransitionEffect::start(status);
    // A restart drops the earlier tween or timer first; otherwise its end would also finish the
    // effect.
    stopAnimation();
    if (!back || !_data) return;
    KtTweenValues values;
    setTweenValues(status == TransitionStatus::IN, directionX(), directionY(), *back, values);
    std::weak_ptr<TransitionFade> self = std::static_pointer_cast<TransitionFade>(shared_from_this());
    if (!_data->tweenOptions) _data->tweenOptions = std::make_shared<TweenOptions>();
    // The options belong to the data record, so an onComplete already stored there is replaced.
    _data->tweenOptions->onComplete = [self](KtTween& tween) {
        if (auto fade = self.lock()) fade->finishTween(&tween);
    };
    const double duration = _data->duration;
    // Zero, negative and NaN durations all fail this test and take the timer path below.
    if (duration > 0) {
        tween_ = KtTween::tween(back, values, duration, *_data->tweenOptions);
        return;
    }
    // A tween of no length would never run: the end values are written at
    // the first update instead, as a tween of 0 s would, and the effect ends.
    instantTimer_ = make<KtTimer>();
    instantTimer_->start(0, [self, values](KtTimer&) {
        auto fade = self.lock();
        if (!fade || !fade->back) return;
        fade->instantTimer_ = nullptr;
        for (const auto& [name, value] : values)
            if (KtPropertyRef property = fade->back->findProperty(name)) property.set(value);
        fade->finishTween(nullptr);
    });
}

// Start and end are given for IN, and OUT swaps them. A diagonal moves along x only; its y
// direction shows just in the flipped picture.
void TransitionFade::setTweenValues(bool isIn, double dirX, double dirY, KtSprite& sprite, KtTweenValues& values) {
    const double fw = KtG::width, fh = KtG::height;
    const double ws = sprite.get_width(), hs = sprite.get_height();
    auto tween = [&](const char* name, double inStart, double inEnd) {
        const double from = isIn ? inStart : inEnd;
        const double to = isIn ? inEnd : inStart;
        if (KtPropertyRef property = sprite.findProperty(name)) property.set(from);
        values.emplace_back(name, to);
    };
    if (dirX == 0 && dirY == 0) tween("alpha", 0, 1);
    else if (dirX > 0) tween("x", -ws, 0);
    else if (dirX < 0 && dirY == 0) tween("x", fw, -ws / 2);
    else if (dirX < 0) tween("x", fw, fw - ws);
    else if (dirY > 0) tween("y", -hs, 0);
    else tween("y", fh, -hs / 2);
}

void TransitionFade::finishTween(KtTween*) {
    tween_ = nullptr;
    delayThenFinish();
}

void TransitionFade::stopAnimation() {
    if (tween_) tween_->cancel();
    tween_ = nullptr;
    if (instantTimer_) instantTimer_->cancel();
    instantTimer_ = nullptr;
}

void TransitionFade::destroy() {
    // Stopped before the base destroys the members, so that no tween keeps writing to a destroyed
    // back.
    stopAnimation();
    TransitionEffect::destroy();
    back = nullptr;
}

} // namespace kite
