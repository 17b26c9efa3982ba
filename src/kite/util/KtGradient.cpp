/*
 * Turns a list of colours into a painted gradient in stages that build on one another. The colours
 * become a box matrix with ratios and alphas, these fill a shape that is drawn into a bitmap, and
 * the bitmap becomes the pixels of a sprite, which can be stamped onto another sprite. Chunky
 * gradients are painted into a shorter bitmap and stretched vertically. No state is kept between
 * calls.
 */
#include "kite/util/KtGradient.h"

#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/math/KtNumeric.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kite {

namespace {

// A chunk of 0 rows would divide by zero; it paints like 1.
uint32_t rowsPerChunk(uint32_t chunkSize) { return chunkSize == 0 ? 1 : chunkSize; }

} // namespace

GradientDescription KtGradient::createGradientMatrix(double width, double height,
                                                     const std::vector<uint32_t>& colors, uint32_t chunkSize,
                                                     int32_t rotation) {
    GradientDescription g;
    // The box is measured in chunks, not pixels: height 100 with chunks of 4 gives a box 25 high,
    // which the bitmap step stretches back.
    g.matrix.createGradientBox(width, height / double(rowsPerChunk(chunkSize)), rotation * std::numbers::pi / 180.0,
                               0, 0);
    // The top byte is the alpha, so 0x80 becomes 128 / 255, about 0.5.
    for (uint32_t c : colors) g.alpha.push_back(double(c >> 24) / 255.0);
    const size_t n = colors.size();
    if (n == 2) {
        g.ratio = {0, 255};
    } else if (n > 2) {
        // Integer division rounds the step down, so the final stop is set to 255 separately: three
        // colours give 0, 127, 255.
        const int32_t spread = int32_t(255 / (n - 1));
        for (size_t i = 0; i + 1 < n; ++i) g.ratio.push_back(int32_t(i) * spread);
        g.ratio.push_back(255);
    } else if (n == 1) {
        // One colour: a single stop, which paints that colour everywhere.
        g.ratio = {0};
    }
    return g;
}

platform::BitmapDataPtr KtGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                             const std::vector<uint32_t>& colors,
                                                             uint32_t chunkSize, int32_t rotation, bool interpolate) {
    // A zero side becomes 1 before the matrix and the bitmap are made, so both use the same size.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const uint32_t chunk = rowsPerChunk(chunkSize);
    GradientDescription g = createGradientMatrix(width, height, colors, chunk, rotation);

    platform::Shape shape;
    if (!colors.empty()) {
        std::vector<double> ratios(g.ratio.begin(), g.ratio.end());
        shape.graphics().beginGradientFill(platform::GradientType::LINEAR, colors, g.alpha, ratios, g.matrix,
                                           platform::SpreadMethod::PAD,
                                           interpolate ? platform::InterpolationMethod::RGB
                                                       : platform::InterpolationMethod::LINEAR_RGB,
                                           0);
        shape.graphics().drawRect(0, 0, width, double(height) / chunk);
        shape.graphics().endFill();
    }

    // Starts fully transparent, which is also the result when there are no colours.
    auto data = platform::BitmapData::create(int(width), int(height), true, 0);
    if (chunk == 1) {
        data->draw(shape);
        return data;
    }
    // Whole bands only: height 10 with chunks of 4 gives 2 bands covering 8 rows. A height below
    // the chunk size gives none.
    const uint32_t bandRows = height / chunk;
    uint32_t painted = 0;
    if (bandRows > 0) {
        platform::Bitmap temp(platform::BitmapData::create(int(width), int(bandRows), true, 0));
        temp.bitmapData()->draw(shape);
        temp.setScaleY(chunk);
        platform::Matrix m;
        m.scale(temp.scaleX(), temp.scaleY());
        data->draw(temp, &m);
        painted = bandRows * chunk;
    }
    // Rows left over from the division take the last colour, alpha included; in the 10-row example
    // these are rows 8 and 9.
    if (painted < height) {
        const uint32_t last = colors.empty() ? 0 : colors.back();
        data->fillRect(platform::Rectangle(0, painted, width, height - painted), last);
    }
    return data;
}

std::shared_ptr<KtSprite> KtGradient::createGradientKtSprite(uint32_t width, uint32_t height,
                                                             const std::vector<uint32_t>& colors,
                                                             uint32_t chunkSize, int32_t rotation, bool interpolate) {
    auto sprite = make<KtSprite>();
    sprite->set_pixels(createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate));
    return sprite;
}

KtSprite* KtGradient::overlayGradientOnKtSprite(KtSprite* destination, uint32_t width, uint32_t height,
                                                const std::vector<uint32_t>& colors, int32_t x, int32_t y,
                                                uint32_t chunkSize, int32_t rotation, bool interpolate) {
    const auto cap = [](uint32_t wanted, double side) {
        // A negative side counts as 0, and the 64-bit comparison keeps large unsigned requests
        // from turning negative. Asking for 500 on a side of 320 gives 320.
        const int64_t limit = std::max(0, toInt32(side));
        return uint32_t(std::min<int64_t>(wanted, limit));
    };
    width = cap(width, destination->get_width());
    height = cap(height, destination->get_height());
    auto source = createGradientKtSprite(width, height, colors, chunkSize, rotation, interpolate);
    // The temporary sprite must still be intact while it is stamped, so it is destroyed only
    // afterwards.
    destination->stamp(source.get(), x, y);
    source->destroy();
    return destination;
}

} // namespace kite
