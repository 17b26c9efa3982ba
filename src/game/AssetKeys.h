#pragma once

#include "platform/app/AssetType.h"

#include <array>
#include <cstddef>

// The asset keys the game's code names, as listed in
// assets/manifest/default.json. The database ("database.cdb") names the gem
// and part pictures itself; GEMS and PARTS list them in its sheet order so
// that the asset test checks them too.
namespace game::AssetKeys {

// The game's font (Comic Neue under this key) and the engine's second
// built-in font, the debugger's.
inline constexpr const char* FONT = "assets/fonts/Schoolbell.ttf";
inline constexpr const char* FONT_DEBUGGER = "Kite Sans";

// Buttons, by ButtonType: LARGE, SMALL, MINI.
inline constexpr const char* BUTTON_LARGE = "assets/images/button-large.png";
inline constexpr const char* BUTTON_SMALL = "assets/images/button-small.png";
inline constexpr const char* BUTTON_MINI = "assets/images/button-mini.png";

// Mouse cursors (their hot spot is the top-left pixel).
inline constexpr const char* CURSOR_POINTER = "assets/images/pointer.png";
inline constexpr const char* CURSOR_GRAB = "assets/images/grab.png";

// The hub: far, middle and front backgrounds, and the location pictures.
inline constexpr const char* MAIN_BG_FAR = "assets/images/main-bg-1.png";
inline constexpr const char* MAIN_BG_MID = "assets/images/main-bg-2.png";
inline constexpr const char* MAIN_BG_FRONT = "assets/images/main-bg-3.png";
inline constexpr const char* LOCATION_OFFICE = "assets/images/office.png";
inline constexpr const char* LOCATION_KITCHEN = "assets/images/cafe.png";
inline constexpr const char* LOCATION_MINE = "assets/images/mine.png";

// The areas' far, middle and front backgrounds (the release area uses the
// hub's).
inline constexpr const char* CAFE_BG_FAR = "assets/images/cafe-bg-1.png";
inline constexpr const char* CAFE_BG_MID = "assets/images/cafe-bg-2.png";
inline constexpr const char* CAFE_BG_FRONT = "assets/images/cafe-bg-3.png";
inline constexpr const char* MINE_BG_FAR = "assets/images/mine-bg-1.png";
inline constexpr const char* MINE_BG_MID = "assets/images/mine-bg-2.png";
inline constexpr const char* MINE_BG_FRONT = "assets/images/mine-bg-3.png";
inline constexpr const char* OFFICE_BG_FAR = "assets/images/office-bg-1.png";
inline constexpr const char* OFFICE_BG_MID = "assets/images/office-bg-2.png";
inline constexpr const char* OFFICE_BG_FRONT = "assets/images/office-bg-3.png";

// Location icons (stat boxes, locked menu items).
inline constexpr const char* ICON_OFFICE = "assets/images/icon-office.png";
inline constexpr const char* ICON_KITCHEN = "assets/images/icon-kitchen.png";
inline constexpr const char* ICON_MINE = "assets/images/icon-mine.png";

// The creator: backdrop tile, the body, a part's handles, the menu's lock.
inline constexpr const char* CREATE_BG = "assets/images/create-bg.png";
inline constexpr const char* QUORLET_BODY = "assets/images/quorlet-1.png";
inline constexpr const char* HANDLE_ROTATE = "assets/images/rotate.png";
inline constexpr const char* HANDLE_SCALE = "assets/images/scale.png";
inline constexpr const char* LOCKED = "assets/images/locked.png";

// The preloader's gem (233 x 277, opaque body colour outside, clear facets).
inline constexpr const char* PRELOADER_GEM_MASK = "assets/images/preloader-gem-mask.png";

// Sounds and music.
inline constexpr const char* SOUND_BUTTON = "assets/sounds/ui_button.ogg";
inline constexpr const char* SOUND_COMPONENT_PICK = "assets/sounds/component_pick.ogg";
inline constexpr const char* SOUND_COMPONENT_PLACE = "assets/sounds/component_place.ogg";
inline constexpr const char* SOUND_COMPONENT_TYPE_CHANGE = "assets/sounds/component_type_change.ogg";
inline constexpr const char* SOUND_COMPONENT_UNLOCK = "assets/sounds/component_unlock.ogg";
inline constexpr const char* MUSIC_HUB = "assets/music/milk_and_sugar.ogg";
inline constexpr const char* MUSIC_CREATOR = "assets/music/cafe_latte.ogg";

// The database's pictures, in sheet order: the gems, then the parts
// (6 eyes, 6 mouths and 6 other parts, in the order of their rows).
inline constexpr std::array<const char*, 6> GEMS = {
    "assets/images/gem-1.png", "assets/images/gem-2.png", "assets/images/gem-3.png",
    "assets/images/gem-4.png", "assets/images/gem-5.png", "assets/images/gem-6.png"};
inline constexpr std::array<const char*, 18> PARTS = {
    "assets/images/eye-1.png",   "assets/images/mouth-1.png", "assets/images/acc-1.png",
    "assets/images/eye-2.png",   "assets/images/eye-3.png",   "assets/images/eye-4.png",
    "assets/images/eye-5.png",   "assets/images/eye-6.png",   "assets/images/mouth-2.png",
    "assets/images/mouth-3.png", "assets/images/mouth-4.png", "assets/images/mouth-5.png",
    "assets/images/mouth-6.png", "assets/images/acc-2.png",   "assets/images/acc-3.png",
    "assets/images/acc-4.png",   "assets/images/acc-5.png",   "assets/images/acc-6.png"};

using Type = platform::AssetType;

struct Key {
    const char* id = nullptr;
    Type type = Type::BINARY;
};

// The keys named above one by one, with the type the manifest gives them.
inline constexpr std::array NAMED = {
    Key{FONT, Type::FONT},
    Key{FONT_DEBUGGER, Type::FONT},
    Key{BUTTON_LARGE, Type::IMAGE},
    Key{BUTTON_SMALL, Type::IMAGE},
    Key{BUTTON_MINI, Type::IMAGE},
    Key{CURSOR_POINTER, Type::IMAGE},
    Key{CURSOR_GRAB, Type::IMAGE},
    Key{MAIN_BG_FAR, Type::IMAGE},
    Key{MAIN_BG_MID, Type::IMAGE},
    Key{MAIN_BG_FRONT, Type::IMAGE},
    Key{LOCATION_OFFICE, Type::IMAGE},
    Key{LOCATION_KITCHEN, Type::IMAGE},
    Key{LOCATION_MINE, Type::IMAGE},
    Key{CAFE_BG_FAR, Type::IMAGE},
    Key{CAFE_BG_MID, Type::IMAGE},
    Key{CAFE_BG_FRONT, Type::IMAGE},
    Key{MINE_BG_FAR, Type::IMAGE},
    Key{MINE_BG_MID, Type::IMAGE},
    Key{MINE_BG_FRONT, Type::IMAGE},
    Key{OFFICE_BG_FAR, Type::IMAGE},
    Key{OFFICE_BG_MID, Type::IMAGE},
    Key{OFFICE_BG_FRONT, Type::IMAGE},
    Key{ICON_OFFICE, Type::IMAGE},
    Key{ICON_KITCHEN, Type::IMAGE},
    Key{ICON_MINE, Type::IMAGE},
    Key{CREATE_BG, Type::IMAGE},
    Key{QUORLET_BODY, Type::IMAGE},
    Key{HANDLE_ROTATE, Type::IMAGE},
    Key{HANDLE_SCALE, Type::IMAGE},
    Key{LOCKED, Type::IMAGE},
    Key{PRELOADER_GEM_MASK, Type::IMAGE},
    Key{SOUND_BUTTON, Type::SOUND},
    Key{SOUND_COMPONENT_PICK, Type::SOUND},
    Key{SOUND_COMPONENT_PLACE, Type::SOUND},
    Key{SOUND_COMPONENT_TYPE_CHANGE, Type::SOUND},
    Key{SOUND_COMPONENT_UNLOCK, Type::SOUND},
    Key{MUSIC_HUB, Type::MUSIC},
    Key{MUSIC_CREATOR, Type::MUSIC},
};

// Every key the game names: NAMED, then the database's pictures.
inline constexpr auto ALL = [] {
    std::array<Key, NAMED.size() + GEMS.size() + PARTS.size()> all{};
    std::size_t n = 0;
    for (const Key& k : NAMED) all[n++] = k;
    for (const char* id : GEMS) all[n++] = {id, Type::IMAGE};
    for (const char* id : PARTS) all[n++] = {id, Type::IMAGE};
    return all;
}();

} // namespace game::AssetKeys
