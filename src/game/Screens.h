#pragma once

#include <memory>

namespace kite {
class KtState;
}

namespace game {

// The game's screens make each other through these, so that a screen does
// not need the others' headers. MainState.cpp and QuorletCreatorState.cpp
// define their own; the four areas' are together in area/AreaStates.cpp.
std::shared_ptr<kite::KtState> newMainState(bool transIn = false);
std::shared_ptr<kite::KtState> newQuorletCreatorState();
std::shared_ptr<kite::KtState> newKitchenAreaState();
std::shared_ptr<kite::KtState> newMineAreaState();
std::shared_ptr<kite::KtState> newOfficeAreaState();
std::shared_ptr<kite::KtState> newReleaseAreaState();

// The screens fade into each other through black in this time; the creator's
// music fades out and in as fast.
constexpr double kScreenFadeSeconds = 0.2;

} // namespace game
