#pragma once

#include "kite/KtSubState.h"

#include <string>
#include <vector>

namespace game {

// The game's credits, white entries stacked from the top over a translucent
// black, and "Close".
class CreditsSubState : public kite::KtSubState {
public:
    static constexpr uint32_t BG_COLOR = 0x90000000;

    // Where the next entry goes.
    double lineAcc = 0;

    // The author, the music's author, and the rights notice (two lines).
    static const std::vector<std::string>& entries();

    void init();
    void create() override;
    // Adds an entry at lineAcc and returns lineAcc past it and a 70-pixel gap.
    double addCreditLine(const std::string& text);

    const char* className() const override { return "CreditsSubState"; }
};

} // namespace game
