/*
 * Serves a decoded buffer from a cursor private to each reader, so several readers can share the
 * buffer and play from different places.
 */
#include "platform/media/PcmReader.h"

#include <algorithm>
#include <cstring>

namespace platform {

int PcmReader::read(float* out, int frames) {
    std::int64_t n = std::min<std::int64_t>(frames, data_->frames() - pos_);
    if (n <= 0) return 0;
    std::memcpy(out, data_->samples.data() + pos_ * 2, static_cast<std::size_t>(n) * 2 * sizeof(float));
    pos_ += n;
    return static_cast<int>(n);
}

bool PcmReader::seek(std::int64_t frame) {
    pos_ = std::clamp<std::int64_t>(frame, 0, data_->frames());
    return true;
}

} // namespace platform
