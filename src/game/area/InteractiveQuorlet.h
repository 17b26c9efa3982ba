#pragma once

#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"

#include <memory>

namespace area {

// A placed quorlet in its area: a small copy of its picture that falls onto
// the floor, slides to a stop and jumps off again at random moments. The
// area collides it with its walls and the other walkers before it updates,
// and with the walls again once it has moved.
class InteractiveQuorlet : public kite::KtTypedGroup<kite::KtSprite> {
public:
    static constexpr double GRAVITY = 1500;
    // Of gravity.
    static constexpr double JUMP_FACTOR = 0.7;
    static constexpr double GROUND_DRAG = 800;
    static constexpr double MIN_JUMP_WAIT = 1;
    static constexpr double MAX_JUMP_WAIT = 5;
    // Degrees; 270 is straight up (y grows downward).
    static constexpr double MIN_JUMP_ANGLE = 225;
    static constexpr double MAX_JUMP_ANGLE = 315;

    // The walking sprite, the group's only member.
    std::shared_ptr<kite::KtSprite> spr;
    // Seconds until the next jump attempt.
    double jumpTimer = 0;

    void init(const std::shared_ptr<kite::KtSprite>& sprite);
    void update(double elapsed) override;
    void destroy() override;

    bool standing() const;

    const char* className() const override { return "area.InteractiveQuorlet"; }
};

} // namespace area
