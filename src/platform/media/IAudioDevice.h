#pragma once

namespace platform {

class Mixer;

// Where the mix goes. A device pulls frames from the mixer it is attached to,
// on its own thread (SDL) or when told to (the null and manual devices).
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual int sampleRate() const = 0;
    // Starts pulling from mixer; null detaches. The mixer outlives the attachment.
    virtual void attach(Mixer* mixer) = 0;
    // Called once per main-loop turn; devices without a thread of their own
    // advance their clock here.
    virtual void pump() {}
    virtual const char* name() const = 0;
};

} // namespace platform
