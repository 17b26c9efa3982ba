/*
 * Lets a placed part be moved, turned and scaled with the mouse. A press reaches setSelected,
 * which picks a mode from what lies under the point and stores in holdPoint where it was grabbed.
 * While the button is held, update has updateMode apply that mode to the sprite; on release the
 * mode returns to NONE and the handles are placed again. The meaning of holdPoint depends on the
 * mode, so the two must be set together.
 */
#include "game/creator/QuorletComponent.h"

#include "game/AssetKeys.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include <cmath>
#include <numbers>

namespace creator {

namespace {

void playSound(const char* key) {
    if (kite::KtG::sound) kite::KtG::sound->play(key);
}

} // namespace

void QuorletComponent::init(const std::string& image, double x, double y, uint32_t colour) {
    lastAngle = 0;
    mode = Mode::NONE;
    holdPoint.set(0, 0);
    pressPoint.set(0, 0);
    selected = false;
    KtTypedGroup::init();

    // The given position is the centre of the part, hence the shift by half its size.
    sprite = kite::make<kite::KtSprite>(0.0, 0.0, image);
    sprite->set_x(x - sprite->get_width() * 0.5);
    sprite->set_y(y - sprite->get_height() * 0.5);
    setColour(colour);
    add(sprite);

    rotatePoint = kite::make<kite::KtSprite>(0.0, 0.0, std::string(game::AssetKeys::HANDLE_ROTATE));
    rotatePoint->set_visible(false);
    add(rotatePoint);
    scalePoint = kite::make<kite::KtSprite>(0.0, 0.0, std::string(game::AssetKeys::HANDLE_SCALE));
    scalePoint->set_visible(false);
    add(scalePoint);
}

void QuorletComponent::setColour(uint32_t colour) {
    if (!sprite) return;
    sprite->setColorTransform(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                              (colour & 0xFF) / 255.0, 1);
}

void QuorletComponent::setSelected(bool value, kite::KtPoint* point) {
    selected = value;
    if (isDestroyed()) {
        // The point is handed back on this early exit as well, so a caller needn't release a weak
        // one itself.
        if (point) point->putWeak();
        return;
    }
    // Without a point only the flag changes; the mode stays as it was.
    if (selected && point) {
        holdPoint.set(point->get_x(), point->get_y());
        if (rotatePoint->overlapsPoint(point)) {
            // For turning, the hold is a vector from the sprite's pivot, its position plus origin,
            // because only its direction matters.
            holdPoint.set(holdPoint.get_x() - sprite->get_x() - sprite->origin->get_x(),
                          holdPoint.get_y() - sprite->get_y() - sprite->origin->get_y());
            lastAngle = sprite->get_angle();
            mode = Mode::ROTATE;
        } else if (scalePoint->overlapsPoint(point)) {
            // For scaling, it is the offset inside the handle, so the corner doesn't jump to the
            // mouse at the first move.
            holdPoint.set(holdPoint.get_x() - scalePoint->get_x(), holdPoint.get_y() - scalePoint->get_y());
            mode = Mode::SCALE;
        } else {
            // The mode is still NONE at the start of a drag, so a repeated call during a move
            // doesn't play the pick sound again.
            if (mode == Mode::NONE) playSound(game::AssetKeys::SOUND_COMPONENT_PICK);
            holdPoint.set(holdPoint.get_x() - sprite->get_x(), holdPoint.get_y() - sprite->get_y());
            mode = Mode::MOVE;
        }
        point->putWeak();
    }
    updateHandles();
}

void QuorletComponent::update(double elapsed) {
    KtTypedGroup::update(elapsed);
    if (!selected || isDestroyed()) return;
    const auto& mouse = kite::KtG::get_mouse();
    if (!mouse) return;
    if (mouse->get_pressed()) updateMode();
    if (mouse->get_justReleased()) {
        // Checked before the mode is reset, which would lose what kind of drag just ended.
        if (mode == Mode::MOVE) playSound(game::AssetKeys::SOUND_COMPONENT_PLACE);
        mode = Mode::NONE;
        updateHandles();
    }
}

void QuorletComponent::updateMode() {
    if (const auto& mouse = kite::KtG::get_mouse()) mouse->getPosition(&pressPoint);
    switch (mode) {
    case Mode::MOVE:
        // Grabbed at 110 on a sprite at 100, the hold is 10; with the mouse at 150 the sprite goes
        // to 140.
        pressPoint.set(pressPoint.get_x() - holdPoint.get_x(), pressPoint.get_y() - holdPoint.get_y());
        sprite->setPosition(pressPoint.get_x(), pressPoint.get_y());
        break;
    case Mode::ROTATE: {
        pressPoint.set(pressPoint.get_x() - sprite->get_x() - sprite->origin->get_x(),
                       pressPoint.get_y() - sprite->get_y() - sprite->origin->get_y());
        // The turn is measured from the grab rather than from the last step, so no error builds
        // up. A hold of (10, 0) and a mouse at (0, 10) from the pivot make 90 degrees, added to
        // the angle the part had when grabbed.
        double turn = std::atan2(pressPoint.get_y(), pressPoint.get_x()) -
                      std::atan2(holdPoint.get_y(), holdPoint.get_x());
        sprite->set_angle(180 / std::numbers::pi * turn + lastAngle);
        break;
    }
    case Mode::SCALE:
        // With the sprite at 200 and its handle at 300, a press at 305 holds 5. Moving to 325
        // gives 325 - 200 - 5 = 120, so the width grows from 100 by the 20 the mouse moved.
        pressPoint.set(pressPoint.get_x() - sprite->get_x() - holdPoint.get_x(),
                       pressPoint.get_y() - sprite->get_y() - holdPoint.get_y());
        sprite->setGraphicSize(pressPoint.get_x(), pressPoint.get_y());
        sprite->updateHitbox();
        // Puts the pivot at the middle of the unscaled frame, which a later turn reads through
        // origin.
        sprite->origin->set(sprite->frameWidth * 0.5, sprite->frameHeight * 0.5);
        break;
    case Mode::NONE: break;
    }
}

void QuorletComponent::updateHandles() {
    if (isDestroyed()) return;
    // Hidden during a drag, since the handles are placed only on selection and release and would
    // lag behind the sprite.
    bool shown = selected && mode == Mode::NONE;
    rotatePoint->set_x(sprite->get_x() + sprite->get_width());
    rotatePoint->set_y(sprite->get_y());
    rotatePoint->set_visible(shown);
    scalePoint->set_x(sprite->get_x() + sprite->get_width());
    scalePoint->set_y(sprite->get_y() + sprite->get_height());
    scalePoint->set_visible(shown);
}

bool QuorletComponent::isWithin(kite::KtRect* rect) {
    if (isDestroyed() || !rect) return false;
    kite::KtRect* bounds = sprite->getScreenBounds();
    kite::KtRect* inside = bounds->intersection(rect, kite::KtRect::get());
    // A part wholly inside has an intersection as large as its bounds. Sticking out by 3 pixels on
    // one side makes the widths differ by 3, accepted only when that is below the tolerance.
    bool within = std::abs(bounds->width - inside->width) < WITHIN_TOLERANCE &&
                  std::abs(bounds->height - inside->height) < WITHIN_TOLERANCE;
    // Both rectangles go back to the pool only after the comparison has read them.
    bounds->put();
    inside->put();
    return within;
}

bool QuorletComponent::overlapsPoint(kite::KtPoint* point) {
    if (isDestroyed() || !point) return false;
    // The handles lie at the sprite's corners and can reach beyond it, so they count as part of
    // it, but only while it is selected.
    if (selected && (rotatePoint->overlapsPoint(point) || scalePoint->overlapsPoint(point))) return true;
    return sprite->pixelsOverlapPoint(point);
}

void QuorletComponent::destroy() {
    // A second call stops here, before the base class would tear the group down again.
    if (isDestroyed()) return;
    KtTypedGroup::destroy();
}

} // namespace creator
