// BitmapData to and from PNG bytes.
#include "platform/display/BitmapData.h"

#include "platform/app/MainThread.h"
#include "platform/display/PixelOps.h"
#include "platform/display/PixelRect.h"
#include "platform/display/PngCodec.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

namespace platform {

std::vector<std::uint8_t> BitmapData::encode(const Rectangle& rect, const PNGEncoderOptions& options) const {
    if (disposed_) return {};
    PixelRect r = PixelRect::from(rect).intersect({0, 0, width_, height_});
    if (r.empty()) return {};
    PngCodec::Image image;
    image.width = r.width();
    image.height = r.height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height);
    std::uint8_t* out = image.bytes();
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = r.x0; x < r.x1; ++x) {
            std::uint32_t p = pixel::unpremultiply(row[x]);
            *out++ = static_cast<std::uint8_t>(pixel::red(p));
            *out++ = static_cast<std::uint8_t>(pixel::green(p));
            *out++ = static_cast<std::uint8_t>(pixel::blue(p));
            *out++ = static_cast<std::uint8_t>(pixel::alpha(p));
        }
    }
    return PngCodec::encode(image, options.fastCompression);
}

BitmapDataPtr BitmapData::decodePng(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    auto image = PngCodec::decode(bytes.data(), bytes.size(), kMaxSide, kMaxPixels, &why);
    if (!image) {
        std::fprintf(stderr, "BitmapData: cannot decode PNG: %s\n", why.c_str());
        return nullptr;
    }
    // Converted in place and adopted: a large image is held once, not twice.
    for (std::uint32_t& p : image->rgba) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&p);
        p = pixel::premultiply(pixel::pack(b[3], b[0], b[1], b[2]));
    }
    auto bitmap = create(1, 1, true, 0);
    bitmap->width_ = image->width;
    bitmap->height_ = image->height;
    bitmap->pixels_ = std::move(image->rgba);
    return bitmap;
}

Future<BitmapDataPtr> BitmapData::loadFromBytes(std::vector<std::uint8_t> bytes) {
    Promise<BitmapDataPtr> promise;
    Future<BitmapDataPtr> future = promise.future();
    MainThread::beginWork();
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto work = [shared, promise]() {
        BitmapDataPtr bitmap = decodePng(*shared);
        // Always through the queue: the future completes on a later main-loop turn.
        MainThread::post([promise, bitmap]() mutable { promise.complete(bitmap); });
        MainThread::endWork();
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        // No thread to be had: decode here, still completing on a later turn.
        work();
    }
    return future;
}

} // namespace platform
