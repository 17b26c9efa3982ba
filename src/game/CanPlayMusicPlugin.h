#pragma once

namespace game {

// The switch by which the hub's music can be held back; nothing in the game
// turns it off.
class CanPlayMusicPlugin {
public:
    bool canPlay = true;
};

} // namespace game
