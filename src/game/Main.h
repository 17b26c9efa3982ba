#pragma once

#include "game/CanPlayMusicPlugin.h"
#include "platform/display/Sprite.h"

#include <memory>

namespace kite {
class KtGame;
}

namespace game {

// The game's root display object: boots the engine with the hub as its first
// state. It must be on the stage before init runs (the document class sees
// to that), so the engine starts inside init.
class Main : public platform::Sprite {
public:
    static inline std::shared_ptr<CanPlayMusicPlugin> canPlayMusic = std::make_shared<CanPlayMusicPlugin>();

    // The engine made by init.
    std::shared_ptr<kite::KtGame> game;

    void init();

    // The music volume of the engine save's "musicVolume", 0.25 when none.
    static double savedMusicVolume();
    // Puts the music group's volume in the bound engine save's record as
    // "musicVolume" where savedMusicVolume would not give it back, without
    // writing the file: the end of a run calls it, with the engine's own
    // settings (KtSharedObject::beforeExitFlush).
    static void keepMusicVolume();
};

} // namespace game
