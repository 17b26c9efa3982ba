// BitmapData to and from PNG bytes.
#include "platform/display/BitmapData.h"
#include "platform/util/Log.h"

#include "platform/app/MainThread.h"
#include "platform/display/PixelOps.h"
#include "platform/display/PixelRect.h"
#include "platform/display/PngCodec.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// The decode threads, joined rather than detached: a thread still tearing
// itself down when the process exits can crash the leak checker's stop of
// all threads, and a join at exit leaves none behind.
class DecodeThreads {
public:
    ~DecodeThreads() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Worker& w : workers_)
            if (w.thread.joinable()) w.thread.join();
    }

    template <typename Work>
    void launch(Work work) {
        std::lock_guard<std::mutex> lock(mutex_);
        reapFinished();
        workers_.emplace_back();
        Worker& w = workers_.back();
        std::atomic<bool>* done = &w.done;
        try {
            w.thread = std::thread([work, done]() mutable {
                work();
                done->store(true, std::memory_order_release);
            });
        } catch (...) {
            workers_.pop_back();
            throw;
        }
    }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void reapFinished() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done.load(std::memory_order_acquire)) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    // A list: a worker's flag stays where its thread points while others come and go.
    std::list<Worker> workers_;
};

DecodeThreads& decodeThreads() {
    static DecodeThreads threads;
    return threads;
}

} // namespace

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

BitmapDataPtr BitmapData::decodePng(const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::string reason;
    auto image = PngCodec::decode(bytes.data(), bytes.size(), kMaxSide, kMaxPixels, &reason);
    if (!image) {
        if (why) *why = reason;
        else log("BitmapData", "cannot decode PNG: " + reason);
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

Future<BitmapDataPtr> BitmapData::loadFromBytes(std::vector<std::uint8_t> bytes, std::shared_ptr<std::string> why) {
    Promise<BitmapDataPtr> promise;
    Future<BitmapDataPtr> future = promise.future();
    MainThread::beginWork();
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto work = [shared, promise, why]() {
        // Written here and read after the completion the queue hands over.
        BitmapDataPtr bitmap = decodePng(*shared, why.get());
        // Always through the queue: the future completes on a later main-loop turn.
        MainThread::post([promise, bitmap]() mutable { promise.complete(bitmap); });
        MainThread::endWork();
    };
    try {
        decodeThreads().launch(work);
    } catch (const std::system_error&) {
        // No thread to be had: decode here, still completing on a later turn.
        work();
    }
    return future;
}

} // namespace platform
