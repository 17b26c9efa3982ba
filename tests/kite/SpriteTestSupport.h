/*
 * Lets sprite tests inspect what a sprite asks a camera to draw, without rendering it. The fixture
 * installs a camera whose two draw methods store their arguments in a list and do nothing else; a
 * test draws and then reads recorder->calls in order. The members camera and recorder are the same
 * object under two types. gridGraphic() supplies an image in which a pixel's colour tells its
 * position, so a wrong source area can be recognised.
 */
#pragma once

#include "graphics/GraphicsTestSupport.h"

#include "kite/KtCamera.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/KtSprite.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <memory>
#include <optional>
#include <vector>

namespace sprite_test {

// A camera that only records the draws it is handed.
class RecordingCamera : public kite::KtCamera {
public:
    // One record serves both draw methods, told apart by simple: false goes with matrix, true with
    // sourceRect and destPoint. The fields of the other method keep their defaults.
    struct Call {
        bool simple = false;
        kite::KtFramePtr frame;
        platform::BitmapDataPtr pixels;
        kite::KtMatrix matrix;
        // Copied at the time of the call, so later changes by the caller do not alter the record.
        std::optional<platform::ColorTransform> transform;
        // Good only for comparing identity, such as whether two draws passed the same object; the
        // target may be gone by the time a test looks, so do not read through it.
        const platform::ColorTransform* transformAddress = nullptr;
        std::optional<platform::BlendMode> blend;
        bool smoothing = false;
        std::shared_ptr<kite::KtGraphicsShader> shader;
        std::optional<platform::Rectangle> sourceRect;
        platform::Point destPoint;
    };
    std::vector<Call> calls;

    void drawPixels(const kite::KtFramePtr& frame, const platform::BitmapDataPtr& pixels,
                    const kite::KtMatrix& matrix, const platform::ColorTransform* transform,
                    std::optional<platform::BlendMode> blend, bool smoothing,
                    const std::shared_ptr<kite::KtGraphicsShader>& shader) override {
        Call call = record(frame, pixels, transform, blend, smoothing, shader);
        call.matrix = matrix;
        calls.push_back(call);
    }
    void copyPixels(const kite::KtFramePtr& frame, const platform::BitmapDataPtr& pixels,
                    const platform::Rectangle* sourceRect, const platform::Point& destPoint,
                    const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                    bool smoothing, const std::shared_ptr<kite::KtGraphicsShader>& shader) override {
        Call call = record(frame, pixels, transform, blend, smoothing, shader);
        call.simple = true;
        // A null rectangle is recorded as an empty optional, which a test can tell from a
        // rectangle of size zero.
        if (sourceRect) call.sourceRect = *sourceRect;
        call.destPoint = destPoint;
        calls.push_back(call);
    }

private:
    static Call record(const kite::KtFramePtr& frame, const platform::BitmapDataPtr& pixels,
                       const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                       bool smoothing, const std::shared_ptr<kite::KtGraphicsShader>& shader) {
        Call call;
        call.frame = frame;
        call.pixels = pixels;
        if (transform) call.transform = *transform;
        call.transformAddress = transform;
        call.blend = blend;
        call.smoothing = smoothing;
        call.shader = shader;
        return call;
    }
};

// Graphics test set-up plus one 100 x 100 recording camera as KtG::camera and the only
// default camera. Blitting unless a test switches to quads with useQuads().
class SpriteTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        kite::KtObject::defaultPixelPerfectPosition = false;
        recorder = addCamera(kite::make<RecordingCamera>(0, 0, 100, 100));
        camera = recorder;
        // Sprites decide pixel-perfect rendering themselves in these tests.
        camera->pixelPerfectRender = false;
        kite::KtG::camera = camera;
    }
    void TearDown() override {
        // Also undoes useQuads(), so the render flags do not leak into the next test.
        kite::resetStatics();
        GraphicsTest::TearDown();
    }

    template <class C>
    std::shared_ptr<C> addCamera(const std::shared_ptr<C>& c) {
        // Returns the argument's own type, which lets SetUp() keep a RecordingCamera without a
        // cast.
        return kite::KtG::cameras->add(c);
    }

    static void useQuads() {
        // The two flags are opposites and must change together, before the test draws.
        kite::KtG::renderTile = true;
        kite::KtG::renderBlit = false;
    }

    // A graphic whose pixel (x, y) is opaque with red = x and green = y.
    static kite::KtGraphicPtr gridGraphic(int w, int h, const std::string& key) {
        auto bitmap = platform::BitmapData::create(w, h, true, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bitmap->setPixel32(x, y, gridPixel(x, y));
        return kite::KtGraphic::fromBitmapData(bitmap, false, key);
    }
    // For example, (3, 5) gives 0xFF030580. Coordinates must stay below 256: at y = 256 the
    // shifted value spills into the red byte, and at x = 256 red is back to 0.
    static uint32_t gridPixel(int x, int y) { return 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x80; }

    std::shared_ptr<kite::KtCamera> camera;
    std::shared_ptr<RecordingCamera> recorder;
};

} // namespace sprite_test
