/*
 * Keeps the gamepads in a list whose index is the gamepad id. Events of the game-input service
 * lead to addGamepad and removeGamepad, which work through createByID and removeByID and dispatch
 * the two signals. Removal leaves a null hole instead of shifting entries, and firstFreeID hands
 * the hole out again, so loops over the gamepads have to allow for null. init must run first: it
 * makes the signals and starts the listening that destroy or the destructor ends.
 */
#include "kite/input/gamepad/KtGamepadManager.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/input/gamepad/KtPlatformGameInput.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cctype>

namespace kite {

// The service can outlive this manager and the listeners hold a plain this, so they must be gone
// before the object is.
KtGamepadManager::~KtGamepadManager() { stopListening(); }

void KtGamepadManager::init(std::shared_ptr<IKtGameInput> gameInput) {
    activeGamepads_.clear();
    gamepads_.clear();
    // The signals must exist before the device loop below, since addGamepad dispatches on them.
    // Devices found by that loop are announced before a caller can subscribe; look for them in
    // gamepads().
    deviceConnected = std::make_shared<KtSignal1<KtGamepadPtr>>();
    deviceDisconnected = std::make_shared<KtSignal1<KtGamepadPtr>>();
    gameInput_ = gameInput ? std::move(gameInput) : sharedGameInput();
    addedListener_ = gameInput_->addEventListener(IKtGameInput::DEVICE_ADDED,
                                                  [this](const KtGameInputDevicePtr& d) { onDeviceAdded(d); });
    removedListener_ = gameInput_->addEventListener(IKtGameInput::DEVICE_REMOVED,
                                                    [this](const KtGameInputDevicePtr& d) { onDeviceRemoved(d); });
    listening_ = true;
    for (int i = 0; i < gameInput_->numDevices(); ++i) addGamepad(gameInput_->getDeviceAt(i));
}

std::shared_ptr<IKtGameInput> KtGamepadManager::sharedGameInput() {
    // Made inside the initialiser so the platform's own statics, which it
    // starts, outlive it at exit.
    static std::shared_ptr<IKtGameInput> shared = std::make_shared<KtPlatformGameInput>();
    return shared;
}

void KtGamepadManager::removeByID(int id) {
    KtGamepadPtr gamepad = getByID(id);
    if (gamepad) {
        // Only the entry is emptied; erasing it would shift the ids of the gamepads behind it.
        gamepads_[static_cast<std::size_t>(id)] = nullptr;
        auto active = std::find(activeGamepads_.begin(), activeGamepads_.end(), gamepad);
        if (active != activeGamepads_.end()) {
            *active = nullptr;
            // Handlers run with the gamepad out of both lists but still intact, and firstActive
            // and lastActive may still point to it.
            deviceDisconnected->dispatch(gamepad);
        }
        KtDestroyUtil::destroy(gamepad);
    }
    if (lastActive && lastActive == gamepad) lastActive = nullptr;
    // No other gamepad is promoted; the next createByID call fills firstActive.
    if (firstActive && firstActive == gamepad) firstActive = nullptr;
}

// An existing gamepad is returned as it is, with model ignored, but it still becomes lastActive.
KtGamepadPtr KtGamepadManager::createByID(int id, std::optional<KtGamepadModel> model) {
    if (id < 0) {
        if (KtG::log) {
            KtG::log->advanced("KtGamepadManager.createByID: a gamepad id cannot be negative.", LogStyle::WARNING,
                               true);
        }
        return nullptr;
    }
    KtGamepadPtr gamepad = getByID(id);
    if (!gamepad) {
        // weak_from_this needs a shared_ptr that already owns the manager. Otherwise the gamepad
        // gets an empty owner and never sees the global dead zone.
        gamepad = make<KtGamepad>(id, weak_from_this(), model, std::nullopt);
        auto index = static_cast<std::size_t>(id);
        // Id 3 in an empty list gives four entries, with 0 to 2 null.
        if (index >= gamepads_.size()) gamepads_.resize(index + 1);
        gamepads_[index] = gamepad;
        auto hole = std::find(activeGamepads_.begin(), activeGamepads_.end(), nullptr);
        if (hole != activeGamepads_.end()) {
            *hole = gamepad;
        } else {
            activeGamepads_.push_back(gamepad);
        }
    }
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

// Unlike removeByID, this dispatches no deviceDisconnected.
void KtGamepadManager::destroy() {
    KtDestroyUtil::destroyArray(gamepads_);
    firstActive = nullptr;
    lastActive = nullptr;
    stopListening();
}

void KtGamepadManager::reset() {
    for (std::size_t i = 0; i < gamepads_.size(); ++i) {
        if (KtGamepadPtr gamepad = gamepads_[i]) gamepad->reset();
    }
}

void KtGamepadManager::update() {
    for (std::size_t i = 0; i < gamepads_.size(); ++i) {
        // The copied pointer keeps the gamepad alive for the call even if its entry is cleared
        // meanwhile.
        if (KtGamepadPtr gamepad = gamepads_[i]) gamepad->update();
    }
}

void KtGamepadManager::onDeviceAdded(const KtGameInputDevicePtr& device) { addGamepad(device); }

void KtGamepadManager::onDeviceRemoved(const KtGameInputDevicePtr& device) { removeGamepad(device); }

// The result is a position in the service's list and has no tie to the gamepad id.
int KtGamepadManager::findGamepadIndex(const KtGameInputDevicePtr& device) const {
    if (!device || !gameInput_) return -1;
    for (int i = 0; i < gameInput_->numDevices(); ++i) {
        if (gameInput_->getDeviceAt(i) == device) return i;
    }
    return -1;
}

void KtGamepadManager::addGamepad(const KtGameInputDevicePtr& device) {
    if (!device) return;
    // KtGamepad::getAxisValue reads 0 from a disabled device.
    device->setEnabled(true);
    if (findGamepadIndex(device) < 0) return;
    // A repeated report of a device changes nothing: it keeps its gamepad.
    if (gamepadOfDevice(device)) return;
    int id = firstFreeID();
    // A gamepad left bound to a device that is gone makes room for a fresh one.
    if (KtGamepadPtr stale = getByID(id); stale && stale->_device) removeByID(id);
    // The guessed model counts only for a new gamepad. One made earlier by createByID and still
    // without a device is taken over with the model it has.
    KtGamepadPtr gamepad = createByID(id, getModelFromDeviceName(device->name()));
    // Bound before the dispatch, so handlers can already read the device.
    gamepad->_device = device;
    deviceConnected->dispatch(gamepad);
}

void KtGamepadManager::removeGamepad(const KtGameInputDevicePtr& device) {
    if (!device) return;
    std::size_t count = gamepads_.size();
    // The count is taken once, so gamepads that a disconnect handler appends are not visited; the
    // size is tested again in case the list has shrunk.
    for (std::size_t i = 0; i < count && i < gamepads_.size(); ++i) {
        KtGamepadPtr gamepad = gamepads_[i];
        if (gamepad && gamepad->_device == device) removeByID(static_cast<int>(i));
    }
}

// The first match wins, so the order of the tests matters. The parts must be written in lower case
// without hyphens or underscores, because the name is reduced to that form: "Joy-Con (L)" becomes
// "joycon (l)" and gives SWITCH_JOYCON_LEFT.
KtGamepadModel KtGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    if (!name) return KtGamepadModel::UNKNOWN;
    std::string text;
    text.reserve(name->size());
    for (char c : *name) {
        if (c == '-' || c == '_') continue;
        // The cast is needed because std::tolower is undefined for a negative char other than EOF.
        text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    auto has = [&text](const char* part) { return text.find(part) != std::string::npos; };
    if (has("ouya")) return KtGamepadModel::OUYA;
    if (has("wireless controller") || has("ps4")) return KtGamepadModel::PS4;
    if (has("logitech")) return KtGamepadModel::LOGITECH;
    if ((has("xbox") && has("360")) || has("xinput")) return KtGamepadModel::XINPUT;
    if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return KtGamepadModel::WII_REMOTE;
    if (has("mayflash wiimote pc adapter")) return KtGamepadModel::MAYFLASH_WII_REMOTE;
    if (has("pro controller") || has("joycon l+r")) return KtGamepadModel::SWITCH_PRO;
    if (has("joycon (l)")) return KtGamepadModel::SWITCH_JOYCON_LEFT;
    if (has("joycon (r)")) return KtGamepadModel::SWITCH_JOYCON_RIGHT;
    if (has("mfi")) return KtGamepadModel::MFI;
    return KtGamepadModel::UNKNOWN;
}

KtGamepadPtr KtGamepadManager::getByID(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= gamepads_.size()) return nullptr;
    return gamepads_[static_cast<std::size_t>(id)];
}

// Counts the id list without its holes; a gamepad that has no device yet is included.
int KtGamepadManager::numActiveGamepads() const {
    auto live = [](const KtGamepadPtr& gamepad) { return gamepad != nullptr; };
    return static_cast<int>(std::count_if(gamepads_.begin(), gamepads_.end(), live));
}

// With gamepads 0, 1 and 2, removing 1 makes 1 the next id; with no gap the answer is 3. An id is
// also free when its gamepad has no device or one the service no longer lists.
int KtGamepadManager::firstFreeID() const {
    for (std::size_t i = 0; i < gamepads_.size(); ++i) {
        const KtGamepadPtr& gamepad = gamepads_[i];
        if (!gamepad || !gamepad->_device || findGamepadIndex(gamepad->_device) < 0) return static_cast<int>(i);
    }
    return static_cast<int>(gamepads_.size());
}

KtGamepadPtr KtGamepadManager::gamepadOfDevice(const KtGameInputDevicePtr& device) const {
    for (const KtGamepadPtr& gamepad : gamepads_) {
        if (gamepad && gamepad->_device == device) return gamepad;
    }
    return nullptr;
}

// The flag makes a second call do nothing, as when the destructor follows destroy.
void KtGamepadManager::stopListening() {
    if (!listening_ || !gameInput_) return;
    listening_ = false;
    gameInput_->removeEventListener(IKtGameInput::DEVICE_ADDED, addedListener_);
    gameInput_->removeEventListener(IKtGameInput::DEVICE_REMOVED, removedListener_);
}

} // namespace kite
