#pragma once

#include "kite/input/IKtInputManager.h"
#include "kite/input/KtBaseKeyList.h"
#include "kite/input/KtInput.h"
#include "platform/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class KeyboardEvent;
class Stage;
} // namespace platform

namespace kite {

// Keeps one KtInput per key code and moves them with the stage's "keyDown"
// and "keyUp" events. The key lists are made by the factory given to init,
// so a concrete manager chooses their type.
//
//   auto keys = kite::make<KtKeyboard>();
//   if (keys->checkStatus(KtKey::SPACE, KtInputStatus::JUST_PRESSED)) ...
//   if (keys->pressed->get_ANY()) ...
class KtKeyManager : public IKtInputManager, public std::enable_shared_from_this<KtKeyManager> {
public:
    using KeyListFactory = std::function<KtBaseKeyListPtr(int status, KtKeyManager* manager)>;

    KtKeyManager() = default;
    ~KtKeyManager() override;
    KtKeyManager(const KtKeyManager&) = delete;
    KtKeyManager& operator=(const KtKeyManager&) = delete;

    // Listens on the stage, or on the application's stage when null.
    void init(KeyListFactory factory, platform::Stage* stage = nullptr);

    // When false, key events change no key.
    bool enabled = true;
    // Keys whose events go no further than this manager.
    std::vector<int> preventDefaultKeys;
    KtBaseKeyListPtr pressed;
    KtBaseKeyListPtr justPressed;
    KtBaseKeyListPtr released;
    KtBaseKeyListPtr justReleased;

    // Stops listening and drops every key; later checks answer false.
    void destroy() override;
    // Releases every key: held keys read just released in the next step.
    void reset() override;
    void update() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }

    virtual void onKeyUp(platform::KeyboardEvent& event);
    virtual void onKeyDown(platform::KeyboardEvent& event);
    virtual int resolveKeyCode(const platform::KeyboardEvent& event) const;
    void handlePreventDefaultKeys(int keyCode, platform::KeyboardEvent& event);

    // False for a code without a key and for a state outside the four;
    // ANY and NONE ask the key lists.
    bool checkStatus(int keyCode, int state) const;
    // Only for a code that has a key.
    bool checkStatusUnsafe(int keyCode, int state) const;
    // True when any code of the list has the state.
    bool checkKeyArrayState(const std::vector<int>& keys, int state) const;
    bool checkKeyArrayState(const std::vector<int>* keys, int state) const;

    // Every key, in creation order; the map finds them by code.
    const std::vector<std::shared_ptr<KtInput>>& keyListArray() const { return _keyListArray; }
    KtInput* getKey(int keyCode) const;

protected:
    void addKey(int keyCode);

private:
    std::vector<std::shared_ptr<KtInput>> _keyListArray;
    std::unordered_map<int, KtInput*> _keyListMap;
    std::weak_ptr<platform::Stage> stage_;
    platform::ListenerId downListener_ = 0;
    platform::ListenerId upListener_ = 0;

    void removeListeners();
};

} // namespace kite
