/*
 * Fills and empties one mouse registration. init takes four of the callbacks; click, double-click,
 * move and wheel are assigned on the record itself. destroy clears the object, and that null is
 * what destroyed() reports.
 */
#include "kite/input/mouse/KtMouseEvent.h"

#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/input/mouse/KtMouseEventManager.h"

#include <utility>

namespace kite {

std::shared_ptr<KtMouseEventManager>& KtMouseEvent::globalManager = KtMouseEventManager::globalManager;

void KtMouseEvent::init(std::shared_ptr<KtObject> object, KtMouseCallback onMouseDown, KtMouseCallback onMouseUp,
                        KtMouseCallback onMouseOver, KtMouseCallback onMouseOut, bool mouseChildren,
                        bool mouseEnabled, bool pixelPerfect, std::vector<int32_t> mouseButtons) {
    this->object = std::move(object);
    this->onMouseDown = std::move(onMouseDown);
    this->onMouseUp = std::move(onMouseUp);
    this->onMouseOver = std::move(onMouseOver);
    this->onMouseOut = std::move(onMouseOut);
    this->mouseChildren = mouseChildren;
    this->mouseEnabled = mouseEnabled;
    this->pixelPerfect = pixelPerfect;
    this->mouseButtons = mouseButtons.empty() ? std::vector<int32_t>{KtMouseButton::LEFT} : std::move(mouseButtons);
    // Reads the member because the parameter of the same name has been moved from. For an object
    // that is not a sprite the cast gives null, and the manager then tests the hit box even with
    // pixelPerfect set.
    sprite = std::dynamic_pointer_cast<KtSprite>(this->object);
}

void KtMouseEvent::destroy() {
    object = nullptr;
    sprite = nullptr;
    onMouseDown = nullptr;
    onMouseUp = nullptr;
    onMouseClick = nullptr;
    onMouseDoubleClick = nullptr;
    onMouseOver = nullptr;
    onMouseOut = nullptr;
    onMouseMove = nullptr;
    onMouseWheel = nullptr;
    mouseButtons.clear();
}

} // namespace kite
