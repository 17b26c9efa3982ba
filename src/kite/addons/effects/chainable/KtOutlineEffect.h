#pragma once

#include "kite/addons/effects/chainable/IKtEffect.h"
#include "kite/addons/effects/chainable/KtOutlineMode.h"
#include "kite/math/KtMatrix.h"
#include "platform/geom/Point.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kite {

// Surrounds the opaque pixels of a bitmap with an outline of a colour and
// thickness; the result is larger by the thickness on each side and is
// drawn that much up and left (offset). The outline is built once and kept
// until dirty is set again; each application only copies the new source
// over the kept outline.
//
//   auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
//   auto hover = kite::make<KtEffectSprite>(picture, std::vector<IKtEffectPtr>{outline});
class KtOutlineEffect : public IKtEffect {
public:
    // The outline must be rebuilt from the next source applied.
    bool dirty = true;
    KtOutlineMode mode = KtOutlineMode::FAST;
    uint32_t color = 0xFFFFFFFF;
    // Pixels; a value below 0 acts as 0.
    int32_t thickness = 1;
    // PIXEL_BY_PIXEL only: pixels of at most this alpha get no outline.
    int32_t threshold = 0;
    // FAST and NORMAL only: rings per pixel of thickness.
    double quality = 1.0;

    explicit KtOutlineEffect(std::optional<KtOutlineMode> mode = std::nullopt, uint32_t color = 0xFFFFFFFF,
                             int32_t thickness = 1, int32_t threshold = 0, double quality = 1.0);
    ~KtOutlineEffect() override;

    void update(double) override {}
    platform::BitmapDataPtr apply(const platform::BitmapDataPtr& bitmap) override;
    void destroy() override;
    // Built and not to be rebuilt, with the thickness it was applied with.
    bool isStill() const override { return !dirty && _pixels && _appliedThickness == margin(); }

    void drawFast(int32_t n);
    void drawNormal(int32_t n);
    void drawPixelByPixel(const platform::BitmapData& source);
    // Fills size x size pixels of the outline at (x, y) with the colour.
    platform::BitmapDataPtr surroundPixel(int32_t x, int32_t y, int32_t size);

    // The outline bitmap kept between applications; null before the first.
    const platform::BitmapDataPtr& outlinePixels() const { return _pixels; }

private:
    platform::BitmapDataPtr _pixels;
    // The source's silhouette in the outline colour (FAST, NORMAL).
    platform::BitmapDataPtr _borderPixels;
    std::unique_ptr<platform::Point> _blitPoint;
    std::unique_ptr<KtMatrix> _matrix;
    // The margin of the last application.
    int32_t _appliedThickness = -1;

    int32_t margin() const { return thickness > 0 ? thickness : 0; }
    // Draws the silhouette at each offset of one ring of distance d.
    void drawRing(double d, const double (*offsets)[2], int count);
};

using KtOutlineEffectPtr = std::shared_ptr<KtOutlineEffect>;

} // namespace kite
