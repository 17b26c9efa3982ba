#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace platform {
class Sound;
}

namespace kite {

// What a sound is loaded from: a platform sound, a factory of sounds (the
// class of an embedded sound) or an asset key. Default-made, from nullptr, a
// null sound or an empty factory, it is the null asset.
class KtSoundAsset {
public:
    using SoundPtr = std::shared_ptr<platform::Sound>;
    using Factory = std::function<SoundPtr()>;

    KtSoundAsset() = default;
    KtSoundAsset(std::nullptr_t) {}
    KtSoundAsset(SoundPtr sound) {
        if (sound) value_ = std::move(sound);
    }
    KtSoundAsset(Factory factory) {
        if (factory) value_ = std::move(factory);
    }
    // Any callable that makes a sound (the class of an embedded sound).
    template <class F>
        requires(std::is_invocable_r_v<SoundPtr, F&> && !std::is_same_v<std::decay_t<F>, Factory> &&
                 !std::is_same_v<std::decay_t<F>, SoundPtr>)
    KtSoundAsset(F factory) : KtSoundAsset(Factory(std::move(factory))) {}
    KtSoundAsset(std::string key) : value_(std::move(key)) {}
    KtSoundAsset(const char* key) {
        if (key) value_ = std::string(key);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const SoundPtr* sound() const { return std::get_if<SoundPtr>(&value_); }
    const Factory* factory() const { return std::get_if<Factory>(&value_); }
    const std::string* key() const { return std::get_if<std::string>(&value_); }

private:
    std::variant<std::monostate, SoundPtr, Factory, std::string> value_;
};

} // namespace kite
