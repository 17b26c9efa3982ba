/*
 * Turns mouse movement and releases over a rectangle into a click callback. Each update derives
 * the status from the pointer, and the stage's mouse-up listener fires onUp only if that status is
 * PRESSED at the time. The click therefore depends on an update having seen the press before the
 * release arrives.
 */
#include "kite/addons/ui/KtClickArea.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "platform/events/MouseEvent.h"

namespace kite {

void KtClickArea::init(double x, double y, double width, double height, std::function<void()> onUp_) {
    KtObject::init(x, y, 0, 0);
    set_width(width);
    set_height(height);
    onUp = std::move(onUp_);
    status = NORMAL;
    _initialized = false;
    scrollFactor->set(0, 0);
}

void KtClickArea::update(double elapsed) {
    if (!_initialized) {
        if (platform::Stage* stage = KtG::get_stage()) {
            std::weak_ptr<KtBasic> self = weak_from_this();
            upListener_.add(stage, platform::MouseEvent::MOUSE_UP, [self](platform::Event& e) {
                // Held for the whole call: the click may destroy and drop the area.
                if (auto alive = self.lock()) static_cast<KtClickArea*>(alive.get())->onMouseUp(e);
            });
            _initialized = true;
        }
    }
    KtObject::update(elapsed);
    updateButton();
}

bool KtClickArea::updateButtonStatus(KtPoint* point, KtCamera* camera, bool justPressed) {
    if (!overlapsPoint(point, true, camera)) return true;
    if (justPressed)
        status = PRESSED;
    else if (status == NORMAL)
        status = HIGHLIGHT;
    return false;
}

void KtClickArea::updateButton() {
    bool offArea = true;
    KtMousePtr mouse = KtG::get_mouse();
    KtCameraListPtr cameras = get_cameras();
    if (mouse && cameras && _point) {
        for (const auto& camera : *cameras) {
            mouse->getWorldPosition(camera, _point);
            if (!updateButtonStatus(_point, camera.get(), mouse->get_justPressed())) {
                offArea = false;
                // The first camera that sees the pointer over the area decides; another camera's
                // miss must not undo it.
                break;
            }
        }
    }
    // Leaving the area gives up the press. Coming back with the button still held yields
    // HIGHLIGHT, so releasing it then does not click.
    if (offArea) status = NORMAL;
}

void KtClickArea::onMouseUp(platform::Event&) {
    if (!get_exists() || !get_visible() || !get_active() || status != PRESSED) return;
    if (onUp) {
        // A copy: the callback may destroy this area and clear onUp.
        auto callback = onUp;
        callback();
    }
    status = NORMAL;
}

void KtClickArea::destroy() {
    upListener_.remove();
    onUp = nullptr;
    KtObject::destroy();
}

} // namespace kite
