#pragma once

#include <memory>
#include <string>

namespace platform {
class Sound;
}

namespace kite {

// The engine's asset defaults: the two built-in font names and the sound
// extension that completes sound ids given without one.
class KtAssets {
public:
    KtAssets() = delete;

    // What a fresh process starts with (initStatics puts them back).
    static constexpr const char* kDefaultSoundExtension = "ogg";
    static constexpr const char* kFontDefault = "Kite Pixel";
    static constexpr const char* kFontDebugger = "Kite Sans";
    static inline std::string defaultSoundExtension = kDefaultSoundExtension;
    static inline std::string FONT_DEFAULT = kFontDefault;
    static inline std::string FONT_DEBUGGER = kFontDebugger;

    // The id unchanged when it ends in ".mp3", ".ogg" or ".wav" (case
    // matters), else with "." and defaultSoundExtension appended. The sound
    // getter asks the asset library for this id.
    static std::string getSoundId(const std::string& id);
    // The library's sound for getSoundId(id), cached; null (the library logs
    // what is missing) when there is none.
    static std::shared_ptr<platform::Sound> getSound(const std::string& id);

    // A line that an asset could not be found, in the engine's log as an
    // error once per run (until resetStatics): every request of a missing
    // asset would say it again.
    static void reportMissing(const std::string& line);
    // Forgets the lines said and puts back the defaults above
    // (kite::resetStatics).
    static void initStatics();
};

} // namespace kite
