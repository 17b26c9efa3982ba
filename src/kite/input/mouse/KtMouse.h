#pragma once

#include "kite/input/IKtInputManager.h"
#include "kite/input/KtPointer.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {
class MouseEvent;
class Stage;
} // namespace platform

namespace kite {

// A cursor image class: makes the Bitmap to show.
using KtCursorBitmapClass = std::function<platform::BitmapPtr()>;
// What load takes: nothing (the default arrow), a bitmap data, an asset id
// or a Bitmap class.
using KtCursorGraphic = std::variant<std::monostate, platform::BitmapDataPtr, std::string, KtCursorBitmapClass>;

// KtG::get_mouse(): the pointer, its three buttons and the wheel, moved by
// the stage's mouse events, and a cursor image drawn in the game's input
// container, placed at the pointer once per step.
//
//   if (KtG::get_mouse()->get_justPressed()) grab(KtG::get_mouse()->x, KtG::get_mouse()->y);
//   KtG::get_mouse()->load(std::string("assets/images/grab.png"));
class KtMouse : public KtPointer, public IKtInputManager, public std::enable_shared_from_this<KtMouse> {
public:
    static constexpr const char* CLASS_NAME = "kite.input.mouse.KtMouse";

    KtMouse() = default;
    ~KtMouse() override;
    KtMouse(const KtMouse&) = delete;
    KtMouse& operator=(const KtMouse&) = delete;

    // Listens on the stage, or on the application's stage when null.
    void init(std::shared_ptr<platform::Sprite> cursorContainer, platform::Stage* stage = nullptr);

    // When false, button and wheel events are dropped.
    bool enabled = true;
    // Delta of the latest wheel event, during the step after it; else 0.
    int wheel = 0;
    std::shared_ptr<platform::Sprite> cursorContainer;

    // Left button views.
    bool get_pressed() const;
    bool get_justPressed() const;
    bool get_justReleased() const;
    bool get_justMoved() const { return x != _prevX || y != _prevY; }

    bool get_visible() const { return visible_; }
    bool set_visible(bool value);
    bool get_useSystemCursor() const { return useSystemCursor_; }
    bool set_useSystemCursor(bool value);

    // Replaces the cursor image; the offsets place it from the hot spot.
    void load(KtCursorGraphic graphic = {}, double scale = 1, double xOffset = 0, double yOffset = 0);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    void onGameStart();

    void onMouseLeave();
    void onMouseWheel(const platform::MouseEvent& event);

    // Stops listening, takes the cursor image out of its container and
    // destroys the buttons.
    void destroy() override;
    void reset() override;
    void update() override;
    void onFocus() override;
    void onFocusLost() override;
    const char* className() const override { return CLASS_NAME; }

    const KtMouseButtonPtr& leftButton() const { return _leftButton; }
    const KtMouseButtonPtr& middleButton() const { return _middleButton; }
    const KtMouseButtonPtr& rightButton() const { return _rightButton; }
    const platform::BitmapPtr& cursor() const { return _cursor; }

    int32_t _prevX = 0, _prevY = 0, _prevScreenX = 0, _prevScreenY = 0;

private:
    bool visible_ = true;
    bool useSystemCursor_ = false;
    KtMouseButtonPtr _leftButton, _middleButton, _rightButton;
    platform::BitmapPtr _cursor;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    std::weak_ptr<platform::Stage> _stage;
    std::vector<std::pair<const char*, platform::ListenerId>> listeners_;
    bool listeningToGameStart_ = false;

    void listen(const char* type, std::function<void(KtMouse&, platform::Event&)> handler);
    void removeListeners();
    void setContainerVisible(bool value);
    void removeCursor();
    platform::BitmapPtr makeCursor(const KtCursorGraphic& graphic) const;
};

using KtMousePtr = std::shared_ptr<KtMouse>;

} // namespace kite
