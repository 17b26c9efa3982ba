#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/display/BackdropBlitMode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kite {

class KtCamera;

// A sprite whose image repeats over the whole view of each camera,
// horizontally, vertically or both, with an optional gap between copies.
// Position, scale, angle, tint and blend apply to the pattern as a whole;
// only the copies that can be seen are drawn. With drawBlit a block of
// copies is painted into a buffer of its own, repainted only when what it
// shows changes, and the buffer is drawn as the tile.
class KtBackdrop : public KtSprite {
public:
    static constexpr int32_t REPEAT_NONE = 0x00;
    static constexpr int32_t REPEAT_X = 0x01;
    static constexpr int32_t REPEAT_Y = 0x10;
    static constexpr int32_t REPEAT_XY = 0x11;

    // What the buffer was last painted with.
    struct DrawParams {
        KtGraphicKey graphicKey;
        int32_t tilesX = -1;
        int32_t tilesY = -1;
        double scaleX = 0;
        double scaleY = 0;
        double spacingX = 0;
        double spacingY = 0;
        int32_t repeatAxes = REPEAT_XY;
        double angle = 0;
        // Beyond those: what else reaches the buffer's pixels. The source
        // picture and, where the copies carry them (blitting, painted
        // frames), the colour transform and the flips.
        const void* frames = nullptr;
        uint64_t sourceVersion = 0;
        bool baked = false;
        std::array<double, 8> transform{};
        bool flipX = false;
        bool flipY = false;

        bool operator==(const DrawParams&) const = default;
    };

    int32_t repeatAxes = REPEAT_XY;
    // The gap after each copy, in frame pixels before scaling. Pooled.
    KtPoint* spacing = nullptr;
    // Draws through the buffer; KtG::renderBlit by default.
    bool drawBlit = false;
    BackdropBlitMode blitMode;
    // The buffer's origin from the sprite's screen position on an axis that
    // does not repeat. Pooled.
    KtPoint* _blitOffset = nullptr;
    // The buffer; made when first needed.
    KtGraphicPtr _blitGraphic;
    DrawParams _prevDrawParams;

    void init(const std::optional<KtGraphicSource>& graphic = std::nullopt, int32_t repeatAxes = REPEAT_XY,
              double spacingX = 0, double spacingY = 0);

    void destroy() override;
    void draw() override;
    bool isOnScreen(KtCamera* camera = nullptr) override;
    void drawSimple(KtCamera* camera) override;
    void drawComplex(KtCamera* camera) override;
    bool isSimpleRenderBlit(KtCamera* camera = nullptr) override;

    // Repaints the buffer for the largest camera that shows the backdrop.
    void drawToLargestCamera();
    // Makes and paints the buffer for camera's view, unless it is current.
    void regenGraphic(KtCamera* camera);

    // value moved by whole steps to the smallest value >= min, or the
    // largest <= max.
    static double modMin(double value, double step, double min);
    static double modMax(double value, double step, double max);

    const char* className() const override { return "kite.addons.display.KtBackdrop"; }

private:
    // Where the first copy goes and how many are drawn along each axis.
    struct Placement {
        double x = 0;
        double y = 0;
        int32_t tilesX = 1;
        int32_t tilesY = 1;
    };

    // The copies' pixels already carry the colour transform and flips.
    bool blitBaked_ = false;
    // No buffer can be made for the parameters last seen: draw without it.
    bool bufferRefused_ = false;
    // Upright copy of the frame the buffer is painted from with quads.
    platform::BitmapDataPtr plainPixels_;

    bool repeatsX() const { return (repeatAxes & REPEAT_X) != 0; }
    bool repeatsY() const { return (repeatAxes & REPEAT_Y) != 0; }
    bool isDestroyed() const { return origin == nullptr; }
    // The buffer is there and may be drawn.
    bool bufferReady() const;
    // The frame each copy shows: the buffer's whole image when it is in use
    // (buffered is then set), else the sprite's; null when there is none.
    KtFramePtr copyFrame(bool& buffered) const;
    // Moves point (the first copy's place) so that the copies start just
    // before the view and counts them; false when a step along a repeated
    // axis is not positive, so nothing can be drawn.
    bool placeCopies(KtCamera& camera, double tileWidth, double tileHeight, bool countByChunks, Placement& place);
    int32_t bufferCopies(double viewSize, double step, bool firstAxis) const;
    DrawParams currentParams(int32_t tilesX, int32_t tilesY, bool baked) const;
    // The buffer cannot be made for the current parameters (reported once).
    void refuseBuffer(const std::string& why);
    void rotate(KtMatrix& matrix);
    bool flipXFor(const KtFrame& frame) const;
    bool flipYFor(const KtFrame& frame) const;
};

} // namespace kite
