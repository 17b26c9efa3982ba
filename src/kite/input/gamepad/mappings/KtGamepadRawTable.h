#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace kite {

// One model's raw ids by input id: a fixed array for the ids below the stick
// directions, and the statics whose sticks answer the directions. The
// statics are read at each lookup, so a replaced or changed stick counts at
// once. Lookups are constant time and allocate nothing.
class KtGamepadRawTable {
public:
    using StickStatic = const KtGamepadAnalogStickPtr*;

    KtGamepadRawTable(std::initializer_list<std::pair<int, int>> rawIDs, StickStatic leftDirections,
                      StickStatic rightDirections)
        : left_(leftDirections), right_(rightDirections) {
        raw_.fill(-1);
        for (const auto& [inputID, rawID] : rawIDs) raw_[static_cast<std::size_t>(inputID)] = rawID;
    }

    int lookup(int inputID) const {
        if (inputID < KtGamepadInputID::MIN || inputID > KtGamepadInputID::MAX) return -1;
        if (inputID < KtGamepadInputID::LEFT_STICK_UP) return raw_[static_cast<std::size_t>(inputID)];
        bool leftSide = inputID < KtGamepadInputID::RIGHT_STICK_UP;
        StickStatic owner = leftSide ? left_ : right_;
        if (!owner || !*owner) return -1;
        const KtGamepadAnalogStick& stick = **owner;
        switch ((inputID - KtGamepadInputID::LEFT_STICK_UP) % 4) {
        case 0: return stick.rawUp;
        case 1: return stick.rawRight;
        case 2: return stick.rawDown;
        default: return stick.rawLeft;
        }
    }

private:
    std::array<int, KtGamepadInputID::LEFT_STICK_UP> raw_{};
    StickStatic left_;
    StickStatic right_;
};

} // namespace kite
