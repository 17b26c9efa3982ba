/*
 * Passes press and release events to the KtInput state while the mouse is enabled. The per-step
 * update then records where and when a press began and, on release, adds a swipe from that point
 * to the current screen position to KtG::swipes.
 */
#include "kite/input/mouse/KtMouseButton.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite {

KtMouseButton::KtMouseButton(int id, KtMouse* mouse)
    : KtInput(id), justPressedPosition(KtPoint::get()), mouse_(mouse) {}

// Without an owner the lookup is repeated on each call, so the button follows whatever mouse KtG
// holds then. A given owner is kept as a raw pointer and must outlive these calls.
KtMouse* KtMouseButton::owner() const { return mouse_ ? mouse_ : KtG::get_mouse().get(); }

void KtMouseButton::onDown() {
    KtMouse* m = owner();
    if (m && m->enabled) press();
}

void KtMouseButton::onUp() {
    KtMouse* m = owner();
    if (m && m->enabled) release();
}

void KtMouseButton::update() {
    KtInput::update();
    KtMouse* m = owner();
    if (!m) return;
    if (current == KtInputStatus::JUST_PRESSED) {
        if (justPressedPosition) justPressedPosition->set(m->screenX, m->screenY);
        justPressedTimeInTicks = KtG::game ? KtG::game->ticks : 0;
    } else if (current == KtInputStatus::JUST_RELEASED) {
        KtG::swipes.push_back(
            std::make_shared<KtSwipe>(ID, justPressedPosition, m->getScreenPosition(), justPressedTimeInTicks));
    }
}

void KtMouseButton::destroy() { justPressedPosition = KtDestroyUtil::put(justPressedPosition); }

KtMouseButton* KtMouseButton::getByID(int id) {
    const auto& mouse = KtG::get_mouse();
    if (!mouse) return nullptr;
    switch (id) {
    case LEFT: return mouse->leftButton().get();
    case MIDDLE: return mouse->middleButton().get();
    case RIGHT: return mouse->rightButton().get();
    default: return nullptr;
    }
}

} // namespace kite
