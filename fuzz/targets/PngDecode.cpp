#include "FuzzTargets.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

namespace fuzz {

// With the limits the game decodes with: a broken file gives no image and a
// reason, a decoded one is whole.
int pngDecode(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto image = platform::PngCodec::decode(data, size, platform::BitmapData::kMaxSide,
                                            platform::BitmapData::kMaxPixels, &why);
    if (!image) {
        if (why.empty()) fail("a refused PNG gives no reason");
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 || image->width > platform::BitmapData::kMaxSide ||
        image->height > platform::BitmapData::kMaxSide)
        fail("decoded size out of range");
    if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height)
        fail("decoded pixel count differs from the size");
    // Every pixel is read once, so a pixel left unset shows under the sanitizers.
    std::uint32_t sum = 0;
    for (std::uint32_t p : image->rgba) sum += p;
    volatile std::uint32_t sink = sum;
    (void)sink;
    return 0;
}

} // namespace fuzz
