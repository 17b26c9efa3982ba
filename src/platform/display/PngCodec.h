#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// PNG to and from memory with libpng. Decoding reads any colour type and bit
// depth; broken data gives an empty result and a reason, never a crash.
class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        // One element per pixel holding the bytes R, G, B, A in memory order
        // (straight alpha), rows without padding. Whole pixels, so a decoded
        // image can become a bitmap's pixels in place.
        std::vector<std::uint32_t> rgba;

        std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(rgba.data()); }
        const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(rgba.data()); }
    };

    // Refuses, before allocating, images wider or taller than maxSide or of
    // more than maxPixels in all.
    static std::optional<Image> decode(const std::uint8_t* data, std::size_t size, int maxSide,
                                       std::int64_t maxPixels, std::string* error = nullptr);
    // Empty when the image is empty or libpng fails.
    static std::vector<std::uint8_t> encode(const Image& image, bool fastCompression);
};

} // namespace platform
