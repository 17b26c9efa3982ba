/*
 * Keeps key states in step with the stage's keyboard events. Events arrive through two stage
 * listeners, are resolved to a key code and press or release the matching KtInput; update then
 * ages every key once per step. Status checks look a code up in the map, while ANY and NONE go
 * through the key lists, which walk the same keys. The array owns the keys and the map only points
 * into it, so both must be filled and cleared together.
 */
#include "kite/input/KtKeyManager.h"

#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"

#include <algorithm>

namespace kite {

namespace {

// The cast is needed because weak_from_this may hand out a pointer to a base class of Stage; a
// stage not held by a shared_ptr gives an empty result.
std::weak_ptr<platform::Stage> weakStage(platform::Stage* stage) {
    if (!stage) return {};
    return std::static_pointer_cast<platform::Stage>(stage->weak_from_this().lock());
}

} // namespace

KtKeyManager::~KtKeyManager() { removeListeners(); }

void KtKeyManager::init(KeyListFactory factory, platform::Stage* stage) {
    if (!stage) stage = platform::Lib::stage();
    stage_ = weakStage(stage);
    if (auto s = stage_.lock()) {
        // The stage keeps these callbacks, so they hold the manager weakly and do not prolong its
        // life. This needs the manager to be owned by a shared_ptr before init runs; otherwise
        // self is empty and each event is dropped.
        std::weak_ptr<KtKeyManager> self = weak_from_this();
        auto listen = [self](void (KtKeyManager::*handler)(platform::KeyboardEvent&)) {
            return [self, handler](platform::Event& e) {
                auto* key = dynamic_cast<platform::KeyboardEvent*>(&e);
                // Calling through a member pointer still dispatches virtually, so a subclass's
                // override of onKeyDown or onKeyUp runs.
                if (auto manager = self.lock(); manager && key) ((*manager).*handler)(*key);
            };
        };
        downListener_ = s->addEventListener(platform::KeyboardEvent::KEY_DOWN, listen(&KtKeyManager::onKeyDown));
        upListener_ = s->addEventListener(platform::KeyboardEvent::KEY_UP, listen(&KtKeyManager::onKeyUp));
    }
    if (factory) {
        pressed = factory(KtInputStatus::PRESSED, this);
        released = factory(KtInputStatus::RELEASED, this);
        justPressed = factory(KtInputStatus::JUST_PRESSED, this);
        justReleased = factory(KtInputStatus::JUST_RELEASED, this);
    }
}

void KtKeyManager::addKey(int keyCode) {
    // A repeated code keeps its first KtInput and thus its state, and the array gets no duplicate
    // to update twice per step.
    if (_keyListMap.count(keyCode)) return;
    auto input = std::make_shared<KtInput>(keyCode);
    _keyListArray.push_back(input);
    _keyListMap[keyCode] = input.get();
}

KtInput* KtKeyManager::getKey(int keyCode) const {
    auto it = _keyListMap.find(keyCode);
    return it == _keyListMap.end() ? nullptr : it->second;
}

void KtKeyManager::removeListeners() {
    if (auto s = stage_.lock()) {
        if (downListener_) s->removeEventListener(platform::KeyboardEvent::KEY_DOWN, downListener_);
        if (upListener_) s->removeEventListener(platform::KeyboardEvent::KEY_UP, upListener_);
    }
    // With the ids at 0 and the stage forgotten, a second call does nothing, so the destructor may
    // follow destroy.
    downListener_ = upListener_ = 0;
    stage_.reset();
}

// The listeners go too: a replaced keyboard must not keep reacting to keys.
void KtKeyManager::destroy() {
    removeListeners();
    _keyListMap.clear();
    _keyListArray.clear();
}

void KtKeyManager::reset() {
    // Goes through release rather than KtInput::reset, so a held key passes through JUST_RELEASED
    // and code waiting for the release still sees it.
    for (const auto& input : _keyListArray)
        if (input) input->release();
}

void KtKeyManager::update() {
    for (const auto& input : _keyListArray)
        if (input) input->update();
}

int KtKeyManager::resolveKeyCode(const platform::KeyboardEvent& event) const { return event.keyCode; }

void KtKeyManager::onKeyDown(platform::KeyboardEvent& event) {
    int code = resolveKeyCode(event);
    // Runs before the enabled check, so a listed key's event is stopped even while the manager
    // ignores it; a code without a key passes on untouched.
    handlePreventDefaultKeys(code, event);
    if (!enabled) return;
    if (KtInput* input = getKey(code)) input->press();
}

void KtKeyManager::onKeyUp(platform::KeyboardEvent& event) {
    int code = resolveKeyCode(event);
    handlePreventDefaultKeys(code, event);
    if (!enabled) return;
    if (KtInput* input = getKey(code)) input->release();
}

void KtKeyManager::handlePreventDefaultKeys(int keyCode, platform::KeyboardEvent& event) {
    KtInput* input = getKey(keyCode);
    if (!input) return;
    if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), input->ID) == preventDefaultKeys.end()) return;
    event.stopImmediatePropagation();
    event.stopPropagation();
}

bool KtKeyManager::checkStatus(int keyCode, int state) const {
    // Here -2 asks for ANY and -1 for NONE. If the state has no list, the code falls through to
    // the ordinary key lookup.
    if (keyCode == -2 || keyCode == -1) {
        const KtBaseKeyList* list = nullptr;
        switch (state) {
        case KtInputStatus::PRESSED: list = pressed.get(); break;
        case KtInputStatus::JUST_PRESSED: list = justPressed.get(); break;
        case KtInputStatus::RELEASED: list = released.get(); break;
        case KtInputStatus::JUST_RELEASED: list = justReleased.get(); break;
        default: break;
        }
        if (list) return keyCode == -2 ? list->get_ANY() : list->get_NONE();
    }
    return getKey(keyCode) ? checkStatusUnsafe(keyCode, state) : false;
}

bool KtKeyManager::checkStatusUnsafe(int keyCode, int state) const {
    KtInput* input = getKey(keyCode);
    return input && input->hasState(state);
}

bool KtKeyManager::checkKeyArrayState(const std::vector<int>& keys, int state) const {
    for (int code : keys)
        if (checkStatus(code, state)) return true;
    return false;
}

bool KtKeyManager::checkKeyArrayState(const std::vector<int>* keys, int state) const {
    return keys && checkKeyArrayState(*keys, state);
}

} // namespace kite
