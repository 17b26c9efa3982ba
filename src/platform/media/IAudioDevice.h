#pragma once

namespace platform {

class Mixer;

// Where the mix goes. A device pulls frames from the mixer it is attached to,
// on a thread of its own (SDL, null) or when a test says so (manual).
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual int sampleRate() const = 0;
    // Starts pulling from mixer; null detaches. The mixer outlives the attachment.
    virtual void attach(Mixer* mixer) = 0;
    virtual const char* name() const = 0;
};

} // namespace platform
