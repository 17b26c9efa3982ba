#include "game/area/InteractiveQuorlet.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"

#include <cmath>
#include <numbers>

namespace area {

void InteractiveQuorlet::init(const std::shared_ptr<kite::KtSprite>& sprite) {
    KtTypedGroup::init();
    spr = sprite;
    add(spr);
    spr->acceleration->set_y(GRAVITY);
    jumpTimer = kite::KtG::random->float_(MIN_JUMP_WAIT, MAX_JUMP_WAIT);
}

bool InteractiveQuorlet::standing() const { return spr && (spr->touching & kite::KtObject::DOWN) != 0; }

void InteractiveQuorlet::update(double elapsed) {
    if (!spr || !spr->velocity) return;
    jumpTimer -= elapsed;
    if (jumpTimer < 0) {
        jumpTimer = kite::KtG::random->float_(MIN_JUMP_WAIT, MAX_JUMP_WAIT);
        // A timer that runs out in the air is spent without a jump.
        if (standing()) {
            double angle = kite::KtG::random->float_(MIN_JUMP_ANGLE, MAX_JUMP_ANGLE);
            spr->velocity->setPolarRadians(JUMP_FACTOR * spr->acceleration->get_y(), angle * std::numbers::pi / 180);
        }
    }
    spr->drag->set_x(standing() ? GROUND_DRAG : 0);

    KtTypedGroup::update(elapsed);

    const double W = kite::KtG::width;
    const double H = kite::KtG::height;
    bool moved = false;
    if (spr->get_y() > H) {
        spr->set_y(-spr->get_height());
        moved = true;
    }
    if (spr->get_x() + spr->get_width() < 0 || spr->get_x() > W) {
        spr->setPosition(W * 0.5 - spr->get_width() * 0.5, -spr->get_height());
        moved = true;
    }
    // A jump back in is no movement: the next collision must not sweep the
    // walker across the floor it fell through.
    if (moved) spr->last->set(spr->get_x(), spr->get_y());
}

void InteractiveQuorlet::destroy() {
    KtTypedGroup::destroy();
    spr = nullptr;
}

} // namespace area
