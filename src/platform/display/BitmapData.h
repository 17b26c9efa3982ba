#pragma once

#include "platform/app/Future.h"
#include "platform/display/IBitmapDrawable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PNGEncoderOptions {
    bool fastCompression = false;
};

class BitmapData;
using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Pixels on the CPU as premultiplied ARGB32 (0xAARRGGBB in a uint32_t, row
// after row, no padding). The getters and setters of single pixels speak
// un-premultiplied colour. Every change moves version(), which renderers use
// to know when to upload a texture again. Operations on a disposed bitmap do
// nothing; its width and height read 0.
class BitmapData : public IBitmapDrawable, public std::enable_shared_from_this<BitmapData> {
public:
    // Largest accepted size of a decoded or created bitmap.
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    static BitmapDataPtr create(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF) {
        return std::make_shared<BitmapData>(width, height, transparent, fillColor);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return Rectangle(0, 0, width_, height_); }
    bool disposed() const { return disposed_; }

    BitmapDataPtr clone() const;
    void dispose();

    // Replaces the pixels of the rectangle, alpha included.
    void fillRect(const Rectangle& rect, std::uint32_t argb);
    // Copies pixels without any transform. With mergeAlpha false the source
    // replaces the destination; with true it is composited over it. With an
    // alphaBitmap, source alpha is multiplied by the alpha bitmap's alpha at
    // alphaPoint + (offset in the source rectangle), clipped to the alpha bitmap.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Draws a source through a matrix, colour transform, blend mode and clip.
    // Smoothing samples bilinearly, otherwise the nearest source pixel.
    void draw(const IBitmapDrawable& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    void colorTransform(const Rectangle& rect, const ColorTransform& ct);

    // Un-premultiplied ARGB; 0 outside the bitmap.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    // RGB only; setPixel keeps the pixel's alpha.
    std::uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t rgb);

    // Batch changes: version() moves once, at unlock.
    void lock();
    void unlock();
    std::uint64_t version() const { return version_; }
    // Call after writing pixels() directly. Written pixels must stay
    // premultiplied (no colour channel above alpha): the blending relies on it.
    void markChanged();

    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }

    // PNG bytes of the rectangle (straight alpha, 8 bits per channel).
    std::vector<std::uint8_t> encode(const Rectangle& rect, const PNGEncoderOptions& options = {}) const;
    // Decodes PNG bytes at once; null when they are not a PNG this platform
    // reads (broken data, over kMaxSide a side or kMaxPixels in all). The
    // reason goes to the platform log, or to *why when given (a caller with
    // a line of its own).
    static BitmapDataPtr decodePng(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);
    // Decodes on a worker thread; the future completes on the main thread,
    // with null when the bytes do not decode. The reason goes as decodePng's
    // does: to the log, or to *why when given, set before the future
    // completes (a caller with a line of its own).
    static Future<BitmapDataPtr> loadFromBytes(std::vector<std::uint8_t> bytes,
                                               std::shared_ptr<std::string> why = nullptr);

    // IBitmapDrawable: this bitmap as the source of another's draw.
    void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                  BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const override;

private:
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    int lockDepth_ = 0;
    bool changedWhileLocked_ = false;
    std::uint64_t version_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace platform
