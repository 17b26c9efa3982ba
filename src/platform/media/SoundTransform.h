#pragma once

namespace platform {

// Volume and pan handed to a sound channel. A value that is not a finite
// number is ignored, so the last finite value stays and the mixer never sees
// NaN or infinity. Volume may exceed 1 (the mix saturates); pan runs from -1
// (left) to 1 (right) and is clamped to that range.
class SoundTransform {
public:
    explicit SoundTransform(double volume = 1.0, double pan = 0.0) {
        setVolume(volume);
        setPan(pan);
    }

    double volume() const { return volume_; }
    double pan() const { return pan_; }
    void setVolume(double v);
    void setPan(double p);

    // Gains applied to the left and right output: pan attenuates the far side only.
    double leftGain() const;
    double rightGain() const;

    bool operator==(const SoundTransform&) const = default;

private:
    double volume_ = 1.0;
    double pan_ = 0.0;
};

} // namespace platform
