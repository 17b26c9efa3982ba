#include "platform/media/SoundTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

// NaN and infinity leave the old volume.
void SoundTransform::setVolume(double v) {
    if (std::isfinite(v)) volume_ = std::max(0.0, v);
}

void SoundTransform::setPan(double p) {
    if (std::isfinite(p)) pan_ = std::clamp(p, -1.0, 1.0);
}

// Volume 0.8 with pan 0.25 gives 0.8 * 0.75 = 0.6 on the left and 0.8 on the right.
double SoundTransform::leftGain() const { return volume_ * (pan_ > 0 ? 1.0 - pan_ : 1.0); }

double SoundTransform::rightGain() const { return volume_ * (pan_ < 0 ? 1.0 + pan_ : 1.0); }

} // namespace platform
