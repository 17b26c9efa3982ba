#pragma once

#include "game/Main.h"
#include "platform/display/DisplayObjectContainer.h"

namespace game {

// The document: a Main put into the container before it boots, so the engine
// finds itself on the stage.
class DocumentClass : public Main {
public:
    void init(platform::DisplayObjectContainer& current);
};

} // namespace game
