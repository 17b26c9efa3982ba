#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kite {

class KtObject;
class KtSprite;
class KtMouseEventManager;

// A mouse callback; it gets the watched object.
using KtMouseCallback = std::function<void(const std::shared_ptr<KtObject>&)>;

// One registration with the mouse-event manager: the object watched, its
// callbacks and how it is tested.
//
//   auto e = kite::make<KtMouseEvent>(button, nullptr, nullptr, onOver, onOut);
//   e->onMouseClick = [](const auto& object) { press(object); };
//   KtMouseEvent::globalManager->add(e);
class KtMouseEvent : public IKtDestroyable {
public:
    // The engine's manager (the plugin front end makes it).
    static std::shared_ptr<KtMouseEventManager>& globalManager;

    std::shared_ptr<KtObject> object;
    KtMouseCallback onMouseDown;
    KtMouseCallback onMouseUp;
    KtMouseCallback onMouseClick;
    KtMouseCallback onMouseDoubleClick;
    KtMouseCallback onMouseOver;
    KtMouseCallback onMouseOut;
    KtMouseCallback onMouseMove;
    KtMouseCallback onMouseWheel;
    // False: while the object is under the mouse, later records are not tested.
    bool mouseChildren = false;
    // False: the object never counts as under the mouse.
    bool mouseEnabled = true;
    // Test the sprite's pixels rather than the hit box (sprites only).
    bool pixelPerfect = true;
    // The object when it is a sprite, for the pixel test.
    std::shared_ptr<KtSprite> sprite;
    // Buttons (-1 left, -2 middle, -3 right) whose press and release reach
    // onMouseDown and onMouseUp; clicks are always the left button's.
    std::vector<int32_t> mouseButtons;

    // Empty buttons mean the left button alone.
    void init(std::shared_ptr<KtObject> object, KtMouseCallback onMouseDown = nullptr,
              KtMouseCallback onMouseUp = nullptr, KtMouseCallback onMouseOver = nullptr,
              KtMouseCallback onMouseOut = nullptr, bool mouseChildren = false, bool mouseEnabled = true,
              bool pixelPerfect = true, std::vector<int32_t> mouseButtons = {});

    // Drops the object and every callback; the manager skips the record.
    void destroy() override;
    bool destroyed() const { return object == nullptr; }
};

using KtMouseEventPtr = std::shared_ptr<KtMouseEvent>;

} // namespace kite
