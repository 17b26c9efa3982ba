/*
 * Renders a described scene off screen with the kite engine and returns the frame, so that drawing
 * with quads and drawing by blitting can be compared pixel by pixel. renderCameraScene starts an
 * OffscreenGame on a SceneState, which builds images, cameras and sprites in create and adds the
 * scene's direct draws in draw. renderBothWays does this once for each context type, and the
 * functions for differing pixels judge the two results. The engine keeps its camera, render mode
 * and draw count in statics, so the runs follow one another and figures are read before the next
 * one starts.
 */
#include "support/CameraScene.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/util/KtColorTransformUtil.h"
#include "support/OffscreenGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace testing_support {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool usesColorTransform(const platform::ColorTransform& t) {
    return t.alphaMultiplier != 1 || kite::KtColorTransformUtil::hasRGBMultipliers(t) ||
           kite::KtColorTransformUtil::hasRGBOffsets(t);
}

// The sprite's framePixels: the frame painted upright, mirrored as asked,
// with the colour transform baked in.
platform::BitmapDataPtr paintedPixels(kite::KtFrame& frame, const SceneDraw& d) {
    platform::Point zero(0, 0);
    // The sprite's flip and the frame's own flip cancel out: when both are set, the frame is
    // painted unflipped.
    platform::BitmapDataPtr pixels = (!d.flipX && !d.flipY && frame.type == kite::KtFrame::REGULAR)
                                         ? frame.paint(nullptr, &zero, false, true)
                                         : frame.paintRotatedAndFlipped(nullptr, &zero, 0, d.flipX != frame.flipX,
                                                                        d.flipY != frame.flipY, false, true);
    if (usesColorTransform(d.transform)) pixels->colorTransform(pixels->rect(), d.transform);
    return pixels;
}

// The sprite's position on the camera, floored where its position is pixel-perfect.
platform::Point screenPosition(const kite::KtCamera& camera, const SceneDraw& d) {
    double x = d.x, y = d.y;
    if (kite::KtObject::defaultPixelPerfectPosition) {
        x = std::floor(x);
        y = std::floor(y);
    }
    // A scroll factor below 1 makes the sprite follow the camera less: at x 100 with scroll 40 and
    // factor 0.5 it stands at 80.
    return {x - camera.scroll->get_x() * d.scrollFactor, y - camera.scroll->get_y() * d.scrollFactor};
}

} // namespace

void drawLikeSprite(kite::KtCamera& camera, const SceneDraw& d, const std::shared_ptr<kite::KtFrame>& frame) {
    if (!frame) return;
    const bool pixelPerfect = camera.pixelPerfectRender;
    // Only blitting needs painted pixels. With quads this stays null and the camera gets the frame
    // alone.
    platform::BitmapDataPtr pixels = kite::KtG::renderBlit ? paintedPixels(*frame, d) : nullptr;
    const platform::ColorTransform* transform = usesColorTransform(d.transform) ? &d.transform : nullptr;
    platform::Point at = screenPosition(camera, d);
    // A plain copy can't turn, scale, blend or place between pixels, so one such wish sends the
    // draw through the matrix below.
    const bool simple = kite::KtG::renderBlit && d.angle == 0 && d.scaleX == 1 && d.scaleY == 1 && !d.blend &&
                        pixelPerfect;
    if (simple) {
        platform::Point point(std::floor(at.x), std::floor(at.y));
        platform::Rectangle rect = pixels->rect();
        camera.copyPixels(frame, pixels, &rect, point, transform, d.blend, d.smoothing);
        return;
    }
    kite::KtMatrix m;
    frame->prepareMatrix(m, 0, d.flipX != frame->flipX, d.flipY != frame->flipY);
    // The order matters: the origin is moved to zero so that scaling and turning happen around it,
    // then it is moved back together with the screen position. With origin 10, scale 2 and screen
    // x 100, the left edge goes from 0 to -10, to -20 and ends at 90, while the origin itself
    // lands on 110.
    m.translate(-d.originX, -d.originY);
    m.scale(d.scaleX, d.scaleY);
    if (d.angle != 0) m.rotate(d.angle * kPi / 180);
    m.translate(at.x + d.originX, at.y + d.originY);
    if (pixelPerfect) {
        m.tx = std::floor(m.tx);
        m.ty = std::floor(m.ty);
    }
    camera.drawPixels(frame, pixels, m, transform, d.blend, d.smoothing);
}

namespace {

// Turns the scene's description into live engine objects. The scene is only pointed to, so it has
// to be set before create runs and outlive the state.
class SceneState : public kite::KtState {
public:
    const CameraScene* scene = nullptr;
    std::map<std::string, std::vector<kite::KtFramePtr>> frames;
    std::vector<std::shared_ptr<kite::KtCamera>> cameras;

    const SceneImage* image(const std::string& key) const {
        for (const SceneImage& i : scene->images)
            if (i.key == key) return &i;
        return nullptr;
    }

    void addSprite(const SceneSprite& s) {
        const SceneImage* source = image(s.image);
        // A sprite naming an unknown image is left out; one with an empty name goes on and gets
        // the default graphic.
        if (!source && !s.image.empty()) return;
        auto sprite = kite::make<kite::KtSprite>(s.x, s.y);
        // By key: the sprite finds the image's graphic in the cache. Without
        // an image it shows the engine's default one.
        if (source)
            sprite->loadGraphic(s.image, s.animated, s.animated ? source->tileWidth : 0,
                                s.animated ? source->tileHeight : 0);
        if (s.animation.empty()) {
            sprite->animation->set_frameIndex(s.frame);
        } else {
            sprite->animation->add("scene", s.animation, s.frameRate, true, s.animationFlipX);
            sprite->animation->play("scene");
        }
        sprite->scale->set(s.scaleX, s.scaleY);
        sprite->set_angle(s.angle);
        // An origin that isn't given keeps the value the sprite has after loading its graphic.
        sprite->origin->set(s.originX.value_or(sprite->origin->get_x()), s.originY.value_or(sprite->origin->get_y()));
        sprite->set_flipX(s.flipX);
        sprite->set_flipY(s.flipY);
        sprite->set_color(s.color);
        sprite->set_alpha(s.alpha);
        if (s.colorTransform) {
            std::vector<double> v = *s.colorTransform;
            // Brings the list to exactly eight values, so that v[0] to v[7] exist: a list of four
            // gets four zeros, a longer one is cut.
            v.resize(8, 0);
            sprite->setColorTransform(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        }
        sprite->set_blend(s.blend);
        sprite->scrollFactor->set(s.scrollFactorX, s.scrollFactorY);
        sprite->antialiasing = s.antialiasing;
        sprite->set_useFramePixels(s.useFramePixels);
        // Index 0 is the main camera, 1 the first extra one. Indexes out of range are dropped, and
        // a sprite without a list keeps the engine's default cameras.
        if (!s.cameras.empty()) {
            auto list = std::make_shared<kite::KtCameraList>();
            for (int i : s.cameras)
                if (i >= 0 && i < static_cast<int>(cameras.size())) list->push_back(cameras[static_cast<size_t>(i)]);
            sprite->set_cameras(list);
        }
        add(sprite);
    }

    void create() override {
        for (const SceneImage& image : scene->images) {
            auto bitmap = platform::BitmapData::create(image.width, image.height, true, 0);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) bitmap->setPixel32(x, y, image.pixel(x, y));
            // Registered under the image's key, the name by which addSprite later loads it.
            auto graphic = kite::KtGraphic::fromBitmapData(bitmap, false, image.key);
            graphic->persist = true;
            auto tiles = kite::KtTileFrames::fromGraphic(graphic, kite::KtPoint::get(image.tileWidth, image.tileHeight));
            if (tiles->frames) frames[image.key] = *tiles->frames;
        }
        kite::KtCamera& camera = *kite::KtG::camera;
        camera.bgColor = scene->bgColor;
        camera.useBgAlphaBlending = scene->useBgAlphaBlending;
        camera.set_color(scene->cameraColor);
        camera.set_zoom(scene->zoom);
        camera.scroll->set(scene->scrollX, scene->scrollY);
        // The main camera goes in first and the extra ones follow in the scene's order, which
        // gives the indexes that sprites use.
        cameras = {kite::KtG::camera};
        for (const SceneCamera& c : scene->extraCameras) {
            auto extra = kite::make<kite::KtCamera>(c.x, c.y, c.width, c.height, c.zoom);
            extra->bgColor = c.bgColor;
            extra->scroll->set(c.scrollX, c.scrollY);
            cameras.push_back(kite::KtG::cameras->add(extra, false));
        }
        // Images and cameras must be ready by now, since addSprite looks both up. The scene's own
        // setUp runs last and can still change the camera set above.
        for (const SceneSprite& s : scene->sprites) addSprite(s);
        if (scene->addMembers) scene->addMembers(*this);
        if (scene->setUp) scene->setUp(camera);
    }

    void draw() override {
        // The members are drawn first, so the scene's direct draws are issued after its sprites,
        // and drawMore after both.
        kite::KtState::draw();
        kite::KtCamera& camera = *kite::KtG::camera;
        for (const SceneDraw& d : scene->draws) {
            auto found = frames.find(d.image);
            // An unknown image or a frame number outside its tiles is skipped without a word.
            if (found == frames.end() || d.frame < 0 || d.frame >= static_cast<int>(found->second.size())) continue;
            drawLikeSprite(camera, d, found->second[static_cast<size_t>(d.frame)]);
        }
        if (scene->drawMore) scene->drawMore(camera);
    }
};

} // namespace

platform::BitmapDataPtr renderCameraScene(const CameraScene& scene, const std::string& contextType, std::string* why,
                                          SceneStats* stats) {
    // Holding the scene by reference is enough here, because the game is a local and ends before
    // the caller's scene does.
    OffscreenGame run(scene.width, scene.height, contextType, [&scene] {
        auto state = kite::make<SceneState>();
        state->scene = &scene;
        return state;
    });
    if (!run.ok()) {
        if (why) *why = run.why();
        return nullptr;
    }
    for (int i = 0; i < scene.steps; ++i) run.tick(17);
    // Read while this game is still the latest one, as both figures are engine statics.
    if (stats) {
        stats->drewWithQuads = kite::KtG::renderTile;
        stats->drawCalls = kite::KtDrawBaseItem::drawCalls;
    }
    return run.frame();
}

namespace {

// Compares the four channels one by one; a difference equal to the tolerance still passes. With
// tolerance 3, 0x80 and 0x83 count as equal, with 2 they don't. The channels become int before the
// subtraction, which would wrap around if unsigned.
bool pixelsDiffer(std::uint32_t p, std::uint32_t q, int tolerance) {
    for (int shift : {24, 16, 8, 0}) {
        int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return true;
    }
    return false;
}

} // namespace

int countDifferingPixels(const platform::BitmapData& a, const platform::BitmapData& b, int tolerance) {
    // Pictures of different sizes count as wholly different: 4x3 against 4x4 gives 12 + 16 = 28.
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + b.width() * b.height();
    int differing = 0;
    const int n = a.width() * a.height();
    for (int i = 0; i < n; ++i) differing += pixelsDiffer(a.pixels()[i], b.pixels()[i], tolerance);
    return differing;
}

platform::BitmapDataPtr differenceImage(const platform::BitmapData& a, const platform::BitmapData& b, int tolerance) {
    // Only the area both pictures share is compared, from the top left corner. Each is indexed by
    // its own width, since their rows may differ in length.
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    // At least one pixel each way, so that an empty picture still gives a bitmap. Differing pixels
    // turn white on black.
    auto out = platform::BitmapData::create(std::max(w, 1), std::max(h, 1), false, 0xFF000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixelsDiffer(a.pixels()[y * a.width() + x], b.pixels()[y * b.width() + x], tolerance))
                out->setPixel32(x, y, 0xFFFFFFFF);
    return out;
}

SceneFrames renderBothWays(const CameraScene& scene) {
    SceneFrames frames;
    frames.quads = renderCameraScene(scene, "opengl", &frames.why, &frames.quadStats);
    // Skipped when the quad run gave no frame, which leaves both pictures null. The reason in why
    // comes from the quad run alone.
    if (frames.quads) frames.blitted = renderCameraScene(scene, "software", nullptr, &frames.blitStats);
    return frames;
}

} // namespace testing_support
