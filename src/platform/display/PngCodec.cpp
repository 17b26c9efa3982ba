#include "platform/display/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

// libpng reports errors by longjmp back to the setjmp of the phase that is
// running. The functions that call setjmp hold only trivially destructible
// locals, so the jump never skips a destructor.

struct ErrorSink {
    char message[200] = {0};
};

void onPngError(png_structp png, png_const_charp msg) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (sink) {
        std::strncpy(sink->message, msg ? msg : "libpng error", sizeof(sink->message) - 1);
    }
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos) png_error(png, "PNG data ends early");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

struct ReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Reads the header and sets the transforms that give 8-bit RGBA rows.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, int maxSide,
                std::int64_t maxPixels, ErrorSink* sink) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (*width == 0 || *height == 0 || *width > static_cast<png_uint_32>(maxSide) ||
        *height > static_cast<png_uint_32>(maxSide) ||
        static_cast<std::int64_t>(*width) * static_cast<std::int64_t>(*height) > maxPixels) {
        std::strncpy(sink->message, "PNG image too large", sizeof(sink->message) - 1);
        return false;
    }
    int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(*width) * 4) {
        std::strncpy(sink->message, "PNG rows not in RGBA form", sizeof(sink->message) - 1);
        return false;
    }
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // A file cut short after its image data is still broken.
    png_read_end(png, nullptr);
    return true;
}

bool writeImage(png_structp png, png_infop info, const PngCodec::Image* image, png_bytepp rows, int level) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The size in the first chunk, checked before libpng sees it, for a clear reason.
bool headerTooLarge(const std::uint8_t* data, std::size_t size, int maxSide, std::int64_t maxPixels) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    return w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide) ||
           static_cast<std::int64_t>(w) * h > maxPixels;
}

// Walks the chunk framing up to IEND before libpng sees the file: libpng
// allocates a chunk's declared length before reading it, so a few bytes
// claiming a chunk of 2 GB would cost that much memory. Gives the bytes of
// image data, or none when a chunk runs past the end or IEND is missing.
std::optional<std::uint64_t> imageDataBytes(const std::uint8_t* data, std::size_t size) {
    std::uint64_t idat = 0;
    for (std::size_t pos = 8;;) {
        if (size - pos < 12) return std::nullopt;
        std::uint32_t length = bigEndian32(data + pos);
        if (length > size - pos - 12) return std::nullopt;
        const std::uint8_t* type = data + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) idat += length;
        pos += 12 + static_cast<std::size_t>(length);
        if (std::memcmp(type, "IEND", 4) == 0) return idat;
    }
}

// True when the image data is too short to inflate to the pixels the header
// names: deflate packs at most 1032 bytes into one, so the check refuses only
// files that could never decode, before the pixels are allocated. The header
// has passed headerTooLarge, so the product can not overflow.
bool imageDataTooShort(const std::uint8_t* data, std::size_t size, std::uint64_t idatBytes) {
    if (size < 29 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    std::uint64_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    std::uint64_t depth = data[24];
    std::uint64_t channels = 1;
    switch (data[25]) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
    }
    std::uint64_t pixelBytes = w * h * channels * depth / 8;
    return pixelBytes > idatBytes * 1032 + 1032;
}

} // namespace

std::optional<PngCodec::Image> PngCodec::decode(const std::uint8_t* data, std::size_t size, int maxSide,
                                                std::int64_t maxPixels, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not PNG data");
    if (headerTooLarge(data, size, maxSide, maxPixels)) return fail("PNG image larger than allowed");
    std::optional<std::uint64_t> idat = imageDataBytes(data, size);
    if (!idat) return fail("PNG data ends early");
    if (imageDataTooShort(data, size, *idat)) return fail("PNG image data too short for its size");
    ErrorSink sink;
    ReadHandles h;
    h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onWarning);
    if (!h.png) return fail("libpng unavailable");
    h.info = png_create_info_struct(h.png);
    if (!h.info) return fail("libpng unavailable");
    MemoryReader reader{data, size, 0};
    png_set_read_fn(h.png, &reader, readFromMemory);

    png_uint_32 width = 0, height = 0;
    if (!readHeader(h.png, h.info, &width, &height, maxSide, maxPixels, &sink)) return fail(sink.message);

    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.bytes() + static_cast<std::size_t>(y) * width * 4;
    if (!readRows(h.png, rows.data())) return fail(sink.message);
    return image;
}

std::vector<std::uint8_t> PngCodec::encode(const Image& image, bool fastCompression) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height)
        return out;
    ErrorSink sink;
    WriteHandles h;
    h.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onWarning);
    if (!h.png) return out;
    h.info = png_create_info_struct(h.png);
    if (!h.info) return out;
    png_set_write_fn(h.png, &out, writeToVector, flushNothing);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.bytes()) + static_cast<std::size_t>(y) * image.width * 4;
    int level = fastCompression ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    if (!writeImage(h.png, h.info, &image, rows.data(), level)) out.clear();
    return out;
}

} // namespace platform
