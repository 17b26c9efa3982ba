/*
 * Tracks mouse position, buttons and wheel, and decides which cursor is seen. Stage listeners set
 * up by init feed the buttons and the wheel between updates; update then reads the position from
 * the game, moves the cursor container and advances the button and wheel state. The visible_ and
 * useSystemCursor_ flags together choose between the drawn cursor, the system's and none. destroy
 * undoes init, so input stops there.
 */
#include "kite/input/mouse/KtMouse.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/mouse/GraphicCursor.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtDestroyUtil.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"

namespace kite {

namespace {

double gameMouseX() { return KtG::game ? KtG::game->mouseX() : 0; }
double gameMouseY() { return KtG::game ? KtG::game->mouseY() : 0; }

// Falls back to 1 without a scale mode, so the division in update leaves the position as it is.
double scaleX() { return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->get_x() : 1; }
double scaleY() { return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->get_y() : 1; }

} // namespace

// Covers a mouse dropped without destroy, whose handlers would otherwise stay registered on the
// stage.
KtMouse::~KtMouse() { removeListeners(); }

void KtMouse::init(std::shared_ptr<platform::Sprite> container, platform::Stage* stage) {
    cursorContainer = std::move(container);
    if (cursorContainer) {
        // The cursor image lies right under the pointer; if it took mouse events it would stand in
        // the way of whatever is below it.
        cursorContainer->setMouseChildren(false);
        cursorContainer->setMouseEnabled(false);
    }
    _leftButton = std::make_shared<KtMouseButton>(KtMouseButton::LEFT, this);
    if (!stage) stage = platform::Lib::stage();
    // Kept as a weak reference, so the mouse doesn't hold the stage alive. A stage not owned by a
    // shared pointer gives null, and then no listener is added.
    if (stage) _stage = std::static_pointer_cast<platform::Stage>(stage->weak_from_this().lock());
    // Handlers get the mouse as an argument and capture nothing, which leaves the lifetime check
    // to listen.
    listen(platform::MouseEvent::MOUSE_DOWN, [](KtMouse& m, platform::Event&) { m._leftButton->onDown(); });
    listen(platform::MouseEvent::MOUSE_UP, [](KtMouse& m, platform::Event&) { m._leftButton->onUp(); });
    _middleButton = std::make_shared<KtMouseButton>(KtMouseButton::MIDDLE, this);
    _rightButton = std::make_shared<KtMouseButton>(KtMouseButton::RIGHT, this);
    listen(platform::MouseEvent::MIDDLE_MOUSE_DOWN, [](KtMouse& m, platform::Event&) { m._middleButton->onDown(); });
    listen(platform::MouseEvent::MIDDLE_MOUSE_UP, [](KtMouse& m, platform::Event&) { m._middleButton->onUp(); });
    listen(platform::MouseEvent::RIGHT_MOUSE_DOWN, [](KtMouse& m, platform::Event&) { m._rightButton->onDown(); });
    listen(platform::MouseEvent::RIGHT_MOUSE_UP, [](KtMouse& m, platform::Event&) { m._rightButton->onUp(); });
    listen(platform::MouseEvent::MOUSE_LEAVE, [](KtMouse& m, platform::Event&) { m.onMouseLeave(); });
    listen(platform::MouseEvent::MOUSE_WHEEL, [](KtMouse& m, platform::Event& e) {
        if (auto* wheelEvent = dynamic_cast<platform::MouseEvent*>(&e)) m.onMouseWheel(*wheelEvent);
    });
    // The signal needs a shared owner, so a mouse not held by a shared pointer skips this. The
    // flag tells destroy whether there is something to remove.
    if (auto self = weak_from_this().lock(); self && KtG::signals) {
        KtG::signals->postGameStart->add(self, &KtMouse::onGameStart);
        listeningToGameStart_ = true;
    }
    platform::Mouse::hide();
}

void KtMouse::listen(const char* type, std::function<void(KtMouse&, platform::Event&)> handler) {
    auto stage = _stage.lock();
    if (!stage) return;
    // The stage keeps the handler, so a strong reference here would keep the mouse alive with it.
    // Once the mouse is gone the event is dropped.
    std::weak_ptr<KtMouse> self = weak_from_this();
    auto id = stage->addEventListener(type, [self, handler](platform::Event& e) {
        if (auto mouse = self.lock()) handler(*mouse, e);
    });
    // The id is needed later to remove exactly this handler from the stage.
    listeners_.emplace_back(type, id);
}

void KtMouse::removeListeners() {
    if (auto stage = _stage.lock())
        for (const auto& [type, id] : listeners_) stage->removeEventListener(type, id);
    // Emptying the list and dropping the stage makes a second call, as from the destructor after
    // destroy, do nothing.
    listeners_.clear();
    _stage.reset();
}

// False before init and after destroy, when there is no button.
bool KtMouse::get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
bool KtMouse::get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
bool KtMouse::get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }

void KtMouse::setContainerVisible(bool value) {
    if (cursorContainer) cursorContainer->setVisible(value);
}

void KtMouse::update() {
    // Must be saved before updatePositions runs, or the previous and current positions would be
    // the same.
    _prevX = x;
    _prevY = y;
    _prevScreenX = screenX;
    _prevScreenY = screenY;
    // Undoes the scaling of the game: a mouse at 300 with scale 2 gives 150.
    _globalScreenX = toInt32(gameMouseX() / scaleX());
    _globalScreenY = toInt32(gameMouseY() / scaleY());
    updatePositions();
    if (visible_ && cursorContainer) {
        // The container takes the unscaled game position, not the divided one used for screen
        // coordinates.
        cursorContainer->setX(gameMouseX());
        cursorContainer->setY(gameMouseY());
    }
    for (const auto& button : {_leftButton, _middleButton, _rightButton})
        if (button) button->update();
    // A wheel movement lasts through one update: the first finds the flag set and keeps the value,
    // the next finds it cleared and sets wheel to 0. Clearing the flag before this test would lose
    // the movement at once.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void KtMouse::onMouseWheel(const platform::MouseEvent& event) {
    if (!enabled) return;
    _wheelUsed = true;
    // Replaces the value instead of adding to it, so of two events between updates the last one
    // counts.
    wheel = event.delta;
}

// Ends a right or middle press when the pointer leaves the stage. The left button keeps its state.
void KtMouse::onMouseLeave() {
    if (_rightButton) _rightButton->onUp();
    if (_middleButton) _middleButton->onUp();
}

void KtMouse::showCursor() {
    // The system cursor takes precedence, and no cursor image is loaded for it.
    if (useSystemCursor_) {
        platform::Mouse::show();
        return;
    }
    // Loading waits until a drawn cursor is first needed; one already loaded is kept.
    if (!_cursor) load();
    setContainerVisible(true);
    platform::Mouse::hide();
}

void KtMouse::hideCursor() {
    setContainerVisible(false);
    platform::Mouse::hide();
}

void KtMouse::showSystemCursor() {
    setContainerVisible(false);
    platform::Mouse::show();
}

// Changes what is shown but not useSystemCursor_, so a later set_visible(true) still follows that
// flag.
void KtMouse::hideSystemCursor() {
    platform::Mouse::hide();
    if (visible_) setContainerVisible(true);
}

bool KtMouse::set_useSystemCursor(bool value) {
    if (value) {
        setContainerVisible(false);
        platform::Mouse::show();
    } else {
        platform::Mouse::hide();
        // Turning the system cursor off brings back the drawn one only if the mouse is meant to be
        // visible.
        if (visible_) setContainerVisible(true);
    }
    useSystemCursor_ = value;
    return value;
}

bool KtMouse::set_visible(bool value) {
    if (value) {
        showCursor();
    } else {
        setContainerVisible(false);
        platform::Mouse::hide();
    }
    visible_ = value;
    return value;
}

// Runs the setter again with its own value, since the flag alone doesn't show or load a cursor.
void KtMouse::onGameStart() { set_visible(visible_); }

platform::BitmapPtr KtMouse::makeCursor(const KtCursorGraphic& graphic) const {
    auto ofData = [](platform::BitmapDataPtr data) {
        return std::make_shared<platform::Bitmap>(std::move(data), platform::PixelSnapping::AUTO, false);
    };
    // An empty function, or one that returns null, falls through to the default cursor at the end,
    // as does null bitmap data.
    if (auto* makeBitmap = std::get_if<KtCursorBitmapClass>(&graphic))
        if (*makeBitmap)
            if (auto bitmap = (*makeBitmap)()) return bitmap;
    if (auto* data = std::get_if<platform::BitmapDataPtr>(&graphic))
        if (*data) return ofData(*data);
    if (auto* id = std::get_if<std::string>(&graphic)) {
        platform::BitmapDataPtr data;
        if (platform::Assets::exists(*id)) data = platform::Assets::getBitmapData(*id, false);
        else
            KtAssets::reportMissing(std::string("Could not find a BitmapData asset with ID '") + *id + "'.");
        // An unknown id is reported and gives a Bitmap around null data; it doesn't fall back to
        // the default cursor.
        return ofData(data);
    }
    return ofData(GraphicCursor::make());
}

void KtMouse::removeCursor() {
    KtDestroyUtil::removeChild(cursorContainer, _cursor);
}

void KtMouse::load(KtCursorGraphic graphic, double scale, double xOffset, double yOffset) {
    // Comes first because _cursor is about to be overwritten; the old image would otherwise remain
    // in the container beside the new one.
    removeCursor();
    _cursor = makeCursor(graphic);
    // Offsets are relative to the container, which update moves to the pointer: -4 draws the image
    // 4 pixels to the left of it.
    _cursor->setX(xOffset);
    _cursor->setY(yOffset);
    _cursor->setScaleX(scale);
    _cursor->setScaleY(scale);
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

void KtMouse::reset() {
    for (const auto& button : {_leftButton, _middleButton, _rightButton})
        if (button) button->reset();
}

void KtMouse::onFocus() {
    // Clears presses from before the loss of focus, since their release may have gone to another
    // window.
    reset();
    set_useSystemCursor(useSystemCursor_);
    // Must follow set_useSystemCursor, which shows the system cursor even for a hidden mouse; this
    // call then hides it again if the mouse was hidden before.
    set_visible(_visibleWhenFocusLost);
}

void KtMouse::onFocusLost() {
    // Saved before visible_ is cleared below, so that onFocus can restore it.
    _visibleWhenFocusLost = visible_;
    if (visible_) {
        setContainerVisible(false);
        platform::Mouse::hide();
        visible_ = false;
    }
    // Without focus the system cursor is shown whatever the two flags say.
    platform::Mouse::show();
}

// The cursor image leaves its container too, so a mouse that replaces this
// one on the same container shows only its own cursor.
void KtMouse::destroy() {
    removeListeners();
    // Needs both the container and the cursor, so it runs before they are set to null.
    removeCursor();
    cursorContainer = nullptr;
    _cursor = nullptr;
    _leftButton = KtDestroyUtil::destroy(_leftButton);
    _middleButton = KtDestroyUtil::destroy(_middleButton);
    _rightButton = KtDestroyUtil::destroy(_rightButton);
    // Removed only if init added it and the signals still exist.
    if (auto self = weak_from_this().lock(); self && listeningToGameStart_ && KtG::signals)
        KtG::signals->postGameStart->remove(self, &KtMouse::onGameStart);
    listeningToGameStart_ = false;
}

} // namespace kite
