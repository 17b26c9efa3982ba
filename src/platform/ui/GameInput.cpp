/*
 * Keeps one shared list of open game controllers and tells the live GameInput objects when it
 * changes. Controllers present at start are opened without an event; later changes come through an
 * SDL event watch, which posts them to the main thread, where handleEvent updates the list and
 * then notifies. The registry has no lock, so it relies on its users staying on one thread.
 * shutdown empties the device list but keeps the listeners, so they hear events again once start
 * has run anew.
 */
#include "platform/ui/GameInput.h"
#include "platform/util/Log.h"

#include "platform/app/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

struct InputRegistry {
    // Records the attempt, not its success: after a failed init, start does nothing more until
    // shutdown resets it.
    bool started = false;
    bool supported = false;
    std::vector<GameInputDevicePtr> devices;
    // Not owned; the constructor adds each pointer and the destructor removes it.
    std::vector<GameInput*> listeners;
};

InputRegistry& inputRegistry() {
    static InputRegistry r;
    return r;
}

void notify(const char* type, const GameInputDevicePtr& device) {
    // Copy: a listener may create or destroy GameInput objects.
    std::vector<GameInput*> targets = inputRegistry().listeners;
    for (GameInput* gi : targets) {
        // Looked up afresh for each target, because the listener before may have destroyed this
        // one.
        auto& live = inputRegistry().listeners;
        if (std::find(live.begin(), live.end(), gi) == live.end()) continue;
        GameInputEvent event(type, device);
        gi->dispatchEvent(event);
    }
}

bool known(SDL_JoystickID id) {
    for (auto& d : inputRegistry().devices)
        if (d->instanceId() == id) return true;
    return false;
}

// Opens the controller at SDL's device index unless it is already in the list.
void openAt(int index, bool announce) {
    // The index can shift as devices come and go, so duplicates are recognised by the instance id.
    if (!SDL_IsGameController(index) || known(SDL_JoystickGetDeviceInstanceID(index))) return;
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) {
        platform::log("input", "cannot open game controller " + std::to_string(index) + ": " + SDL_GetError());
        return;
    }
    auto device = std::make_shared<GameInputDevice>(c);
    // Listed before the event goes out, so a listener that asks numDevices already counts it.
    inputRegistry().devices.push_back(device);
    if (announce) notify(GameInputEvent::DEVICE_ADDED, device);
}

void removeInstance(SDL_JoystickID id) {
    auto& list = inputRegistry().devices;
    auto it = std::find_if(list.begin(), list.end(), [id](const GameInputDevicePtr& d) { return d->instanceId() == id; });
    if (it == list.end()) return;
    // This shared pointer keeps the device alive past the erase, until the listeners have heard of
    // it.
    GameInputDevicePtr device = *it;
    list.erase(it);
    device->disconnect();
    notify(GameInputEvent::DEVICE_REMOVED, device);
}

// SDL calls this as events enter its queue, whoever polls them; the device
// change is handled on the main thread's next turn of the event loop.
int watchEvents(void*, SDL_Event* event) {
    if (event->type == SDL_CONTROLLERDEVICEADDED || event->type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_Event copy = *event;
        MainThread::post([copy] { GameInput::handleEvent(copy); });
    }
    return 1;
}

} // namespace

GameInput::GameInput() {
    start();
    inputRegistry().listeners.push_back(this);
}

GameInput::~GameInput() {
    auto& l = inputRegistry().listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void GameInput::start() {
    InputRegistry& r = inputRegistry();
    if (r.started) return;
    r.started = true;
    r.supported = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!r.supported) {
        platform::log("input", std::string("game controllers unavailable: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openAt(i, false);
    SDL_AddEventWatch(&watchEvents, nullptr);
}

bool GameInput::isSupported() {
    start();
    return inputRegistry().supported;
}

int GameInput::numDevices() {
    start();
    return static_cast<int>(inputRegistry().devices.size());
}

GameInputDevicePtr GameInput::getDeviceAt(int index) {
    start();
    auto& list = inputRegistry().devices;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

void GameInput::handleEvent(const SDL_Event& event) {
    // An event posted before shutdown may run after it and is dropped here.
    if (!inputRegistry().supported) return;
    // For an added device SDL's "which" is a device index, for a removed one an instance id.
    if (event.type == SDL_CONTROLLERDEVICEADDED) openAt(event.cdevice.which, true);
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED) removeInstance(event.cdevice.which);
}

void GameInput::shutdown() {
    InputRegistry& r = inputRegistry();
    // Handles must be closed while SDL's controller system still runs.
    for (auto& d : r.devices) d->disconnect();
    r.devices.clear();
    if (r.supported) {
        SDL_DelEventWatch(&watchEvents, nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    r.started = r.supported = false;
}

} // namespace platform
