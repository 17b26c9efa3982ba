#pragma once

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

class KtSprite;

// A linear gradient's box and stops: one ratio (0..255) and one alpha per
// colour.
struct GradientDescription {
    platform::Matrix matrix;
    std::vector<int32_t> ratio;
    std::vector<double> alpha;
};

// Linear colour gradients as bitmaps or sprites. Colours are 32-bit ARGB;
// rotation is in whole degrees, 90 running top to bottom; a chunk size above
// 1 paints bands of that many rows.
class KtGradient {
public:
    static GradientDescription createGradientMatrix(double width, double height, const std::vector<uint32_t>& colors,
                                                    uint32_t chunkSize = 1, int32_t rotation = 90);
    static platform::BitmapDataPtr createGradientBitmapData(uint32_t width, uint32_t height,
                                                            const std::vector<uint32_t>& colors,
                                                            uint32_t chunkSize = 1, int32_t rotation = 90,
                                                            bool interpolate = true);
    static std::shared_ptr<KtSprite> createGradientKtSprite(uint32_t width, uint32_t height,
                                                            const std::vector<uint32_t>& colors,
                                                            uint32_t chunkSize = 1, int32_t rotation = 90,
                                                            bool interpolate = true);
    // Stamps a gradient of at most the destination's hit-box size at (x, y).
    static KtSprite* overlayGradientOnKtSprite(KtSprite* destination, uint32_t width, uint32_t height,
                                               const std::vector<uint32_t>& colors, int32_t x = 0, int32_t y = 0,
                                               uint32_t chunkSize = 1, int32_t rotation = 90,
                                               bool interpolate = true);
};

} // namespace kite
