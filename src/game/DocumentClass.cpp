#include "game/DocumentClass.h"

#include "platform/events/Event.h"

namespace game {

// The object must already be held by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
void DocumentClass::init(platform::DisplayObjectContainer& current) {
    current.addChild(shared_from_this());
    Main::init();
    platform::Event added(platform::Event::ADDED_TO_STAGE, false, false);
    dispatchEvent(added);
}

} // namespace game
