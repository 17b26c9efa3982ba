#include "game/Main.h"

#include "game/CursorPlugin.h"
#include "game/Data.h"
#include "game/Screens.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/util/KtSave.h"
#include "kite/util/_KtSave/KtSharedObject.h"

#include <cmath>

namespace game {

namespace {
constexpr double kDefaultMusicVolume = 0.25;
}

void Main::init() {
    // Before the engine: the first state reads the database.
    Data::load(Data::builtInText());
    game = kite::KtGame::create(1920, 1080, 60, 60, true, false, [] { return newMainState(); });
    addChild(game);
    kite::KtG::autoPause = false;
    kite::KtG::plugins->add(kite::make<CursorPlugin>());
    if (kite::KtG::sound && kite::KtG::sound->defaultMusicGroup)
        kite::KtG::sound->defaultMusicGroup->set_volume(savedMusicVolume());
    // The end keeps what the Music slider shows, however the game ends
    // (Settings may still be open), beside the engine's volume and mute.
    kite::KtSharedObject::beforeExitFlush = [engine = kite::KtSharedObject::beforeExitFlush] {
        if (engine) engine();
        keepMusicVolume();
    };
}

void Main::keepMusicVolume() {
    const auto& save = kite::KtG::save;
    if (!save || save->status.index() != kite::KtSaveStatus::BOUND) return;
    if (!kite::KtG::sound || !kite::KtG::sound->defaultMusicGroup) return;
    auto record = save->record();
    if (!record) return;
    const double volume = kite::KtG::sound->defaultMusicGroup->get_volume();
    // Left as it is when it gives this already: a run that changed nothing
    // writes the file back unchanged.
    if (savedMusicVolume() != volume) record->set("musicVolume", volume);
}

double Main::savedMusicVolume() {
    const auto& save = kite::KtG::save;
    if (!save || save->status.index() != kite::KtSaveStatus::BOUND) return kDefaultMusicVolume;
    auto record = save->record();
    if (!record || !record->has("musicVolume")) return kDefaultMusicVolume;
    const kite::KtDynamic& value = record->get("musicVolume");
    switch (value.kind()) {
    case kite::KtDynamic::Kind::Int:
    case kite::KtDynamic::Kind::Float: {
        // A damaged save must not silence or blow up every music sound.
        const double v = value.asNumber();
        return std::isfinite(v) ? v : kDefaultMusicVolume;
    }
    case kite::KtDynamic::Kind::Bool: return value.asBool() ? 1.0 : 0.0;
    default: return kDefaultMusicVolume;
    }
}

} // namespace game
