/*
 * Turns encoded audio bytes or raw samples into a playable sound and starts playbacks of it.
 * setBytes keeps either decoded samples in pcm_ or the encoded bytes in bytes_, and newReader
 * chooses its reader by which of them is set, so each playback has its own position over shared
 * data. play hands that reader to the engine's mixer and binds the voice it gets back to a new
 * channel. The outcome of load and the end of a playback are posted to the main thread with weak
 * pointers, so a waiting post keeps neither object alive.
 */
#include "platform/media/Sound.h"

#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/MainThread.h"
#include "platform/errors/Error.h"
#include "platform/events/Event.h"
#include "platform/media/AudioEngine.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileSystem.h"

#include <algorithm>
#include <cstdio>

namespace platform {

bool Sound::setBytes(std::vector<std::uint8_t> bytes, bool streamed, const std::string& label) {
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    std::string error;
    // A stream that plays but breaks off or skips part-way is said to be so
    // when it is loaded, not left to end early in silence.
    auto sayTrouble = [&] {
        if (std::string trouble = OggStream::pageTrouble(*shared); !trouble.empty())
            Assets::report("audio", "the sound '" + label + "' " + trouble + "; it plays as far as it decodes");
    };
    if (streamed) {
        auto stream = OggStream::open(shared, &error);
        // Headers alone play nothing: a stream that gives no sound at its
        // start is said to be broken now, not met with silence later.
        std::vector<float> first(2 * 256);
        // The probe asks for 256 stereo frames, hence the 512 floats. Its reader is thrown away
        // afterwards, and newReader opens another for playback, so the frames consumed here are
        // not lost to the listener.
        if (stream && stream->read(first.data(), 256) == 0) {
            stream.reset();
            error = "no sound could be decoded from it";
        }
        if (stream) {
            sayTrouble();
            bytes_ = shared;
            frames_ = stream->totalFrames();
            rate_ = stream->sampleRate();
            id3_ = stream->tags();
            return true;
        }
    } else if (auto pcm = OggStream::decodeAll(shared, &id3_, &error); pcm && pcm->frames() == 0) {
        // pcm from the condition above stays in scope through the rest of the chain. When it is
        // null, neither branch runs and the report below uses the error decodeAll was given to
        // fill.
        error = "no sound could be decoded from it";
    } else if (pcm) {
        sayTrouble();
        frames_ = pcm->frames();
        rate_ = pcm->sampleRate;
        pcm_ = std::move(pcm);
        return true;
    }
    Assets::report("audio", "cannot decode sound '" + label + "': " + error);
    return false;
}

SoundPtr Sound::fromBytes(std::vector<std::uint8_t> bytes, bool streamed, const std::string& label) {
    auto sound = std::make_shared<Sound>();
    if (!sound->setBytes(std::move(bytes), streamed, label)) return nullptr;
    return sound;
}

SoundPtr Sound::loadFromFile(const std::string& path, bool streamed) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!FileSystem::tryReadBytes(path, bytes, kMaxAssetFileBytes, &why)) {
        Assets::report("audio", "cannot read sound file '" + path + "'" + (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    return fromBytes(std::move(bytes), streamed, path);
}

SoundPtr Sound::fromSamples(int sampleRate, int channels, const std::vector<float>& samples) {
    if (sampleRate < 1000 || (channels != 1 && channels != 2)) return nullptr;
    auto pcm = std::make_shared<PcmData>();
    pcm->sampleRate = sampleRate;
    if (channels == 2) {
        // Halving and doubling drops a last sample without a partner: 5 samples keep 4, which is 2
        // frames.
        pcm->samples.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2 * 2));
    } else {
        pcm->samples.reserve(samples.size() * 2);
        // Stored samples are stereo, so each mono sample goes to both sides: {0.5, -0.2} becomes
        // {0.5, 0.5, -0.2, -0.2}.
        for (float s : samples) pcm->samples.insert(pcm->samples.end(), {s, s});
    }
    auto sound = std::make_shared<Sound>();
    sound->frames_ = pcm->frames();
    sound->rate_ = sampleRate;
    sound->pcm_ = std::move(pcm);
    return sound;
}

void Sound::load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // Reading and probing finish before load returns; just the events wait for the main thread.
    // The sound must be owned by a shared_ptr, because otherwise the weak pointer below is empty
    // and no event is sent.
    bool ok = FileSystem::tryReadBytes(path, bytes, kMaxAssetFileBytes) && setBytes(std::move(bytes), true, path);
    std::weak_ptr<Sound> weak = weak_from_this();
    MainThread::post([weak, ok] {
        auto self = weak.lock();
        if (!self) return;
        if (!ok) {
            Event error("ioError");
            self->dispatchEvent(error);
            return;
        }
        Event id3("id3");
        self->dispatchEvent(id3);
        Event complete(Event::COMPLETE);
        self->dispatchEvent(complete);
    });
}

int Sound::length() const {
    if (!loaded() || rate_ <= 0) return 0;
    // frames_ is 64 bits wide, so the product is formed before dividing without overflowing an
    // int. The result is cut, not rounded: 100 frames at 44100 give 2 ms.
    return static_cast<int>(frames_ * 1000 / rate_);
}

std::unique_ptr<IPcmReader> Sound::newReader() const {
    if (pcm_) return std::make_unique<PcmReader>(pcm_);
    if (bytes_) return OggStream::open(bytes_);
    return nullptr;
}

SoundChannelPtr Sound::play(double startTime, int loops, const SoundTransform& transform) {
    auto reader = newReader();
    if (!reader) return nullptr;
    auto channel = std::make_shared<SoundChannel>(transform);
    // Held weakly so that the callback given to the mixer does not keep the channel alive. A
    // channel dropped by its owner before the end gets no event.
    std::weak_ptr<SoundChannel> weak = channel;
    // The end is seen on the mixing thread; the event goes out on the main thread.
    auto onEnd = [weak] {
        MainThread::post([weak] {
            if (auto c = weak.lock()) c->finish();
        });
    };
    auto voice = AudioEngine::mixer().add(std::move(reader), startTime, loops, transform.leftGain(),
                                          transform.rightGain(), std::move(onEnd));
    if (!voice) return nullptr;
    channel->bind(std::move(voice));
    return channel;
}

} // namespace platform
