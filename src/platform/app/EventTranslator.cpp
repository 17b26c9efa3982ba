/*
 * Maps each SDL event to zero or more stage events, each with a route saying whether it goes to
 * the stage or to the object under the pointer. Pointer position, held buttons and focus are
 * updated first, because mouseEvent() fills its event from that stored state. Quit and
 * window-close requests produce no event; they set a flag that stays until clearQuit(). Size
 * changes take a separate path through resize().
 */
#include "platform/app/EventTranslator.h"

#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Keyboard.h"

#include <SDL_mouse.h>

namespace platform {

namespace {

// Each KMOD mask covers the left and the right key, so either one sets the flag.
void modifiers(std::uint16_t mod, bool& ctrl, bool& shift, bool& alt) {
    ctrl = (mod & KMOD_CTRL) != 0;
    shift = (mod & KMOD_SHIFT) != 0;
    alt = (mod & KMOD_ALT) != 0;
}

// Down and up share this path; auto-repeated key-downs are passed on with repeat set, not dropped.
std::unique_ptr<Event> keyEvent(const SDL_KeyboardEvent& k) {
    auto ev = std::make_unique<KeyboardEvent>(k.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP);
    ev->keyCode = Keyboard::keyCode(k.keysym.sym, k.keysym.scancode);
    ev->charCode = Keyboard::charCode(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
    ev->keyLocation = Keyboard::keyLocation(k.keysym.sym);
    modifiers(k.keysym.mod, ev->ctrlKey, ev->shiftKey, ev->altKey);
    ev->repeat = k.repeat != 0;
    return ev;
}

} // namespace

std::unique_ptr<Event> EventTranslator::mouseEvent(const char* type, bool bubbles) const {
    auto ev = std::make_unique<MouseEvent>(type, bubbles);
    // Local and stage coordinates start out equal; no target is known here.
    ev->stageX = ev->localX = mouseX_;
    ev->stageY = ev->localY = mouseY_;
    ev->buttonDown = leftButtonDown();
    // SDL's mouse events carry no modifier keys, so the keyboard state is asked for at this
    // moment.
    modifiers(static_cast<std::uint16_t>(SDL_GetModState()), ev->ctrlKey, ev->shiftKey, ev->altKey);
    return ev;
}

std::vector<EventTranslator::Output> EventTranslator::translate(const SDL_Event& e) {
    std::vector<Output> out;
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        translateWindow(e.window, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.push_back({keyEvent(e.key), Route::STAGE});
        break;
    case SDL_MOUSEMOTION:
        // Stored in stage pixels: with a scale of 2, window x 100 becomes 200.
        mouseX_ = e.motion.x * scaleX_;
        mouseY_ = e.motion.y * scaleY_;
        out.push_back({mouseEvent(MouseEvent::MOUSE_MOVE), Route::POINTER});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateButton(e.button, e.type == SDL_MOUSEBUTTONDOWN, out);
        break;
    case SDL_MOUSEWHEEL: {
        int delta = e.wheel.y;
        // A flipped wheel reports opposite signs; negating gives the same direction on either
        // setting.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        // A purely sideways scroll has y 0 and sends nothing.
        if (delta == 0) break;
        auto ev = mouseEvent(MouseEvent::MOUSE_WHEEL);
        static_cast<MouseEvent&>(*ev).delta = delta;
        out.push_back({std::move(ev), Route::POINTER});
        break;
    }
    default:
        break;
    }
    return out;
}

std::unique_ptr<Event> EventTranslator::resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return nullptr;
    width_ = width;
    height_ = height;
    return std::make_unique<Event>(Event::RESIZE);
}

void EventTranslator::translateWindow(const SDL_WindowEvent& w, std::vector<Output>& out) {
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Repeated focus reports are swallowed, so ACTIVATE and DEACTIVATE alternate. Focus starts
        // as true, so a first gain sends nothing.
        if (focused_) break;
        focused_ = true;
        out.push_back({std::make_unique<Event>(Event::ACTIVATE), Route::STAGE});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!focused_) break;
        focused_ = false;
        out.push_back({std::make_unique<Event>(Event::DEACTIVATE), Route::STAGE});
        break;
    case SDL_WINDOWEVENT_LEAVE:
        out.push_back({mouseEvent(MouseEvent::MOUSE_LEAVE, false), Route::STAGE});
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
    default:
        break;
    }
}

void EventTranslator::translateButton(const SDL_MouseButtonEvent& b, bool down, std::vector<Output>& out) {
    unsigned bit = 0;
    const char* type = nullptr;
    switch (b.button) {
    case SDL_BUTTON_LEFT:
        bit = 1;
        type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
        break;
    case SDL_BUTTON_MIDDLE:
        bit = 2;
        type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
        break;
    case SDL_BUTTON_RIGHT:
        bit = 4;
        type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
        break;
    default:
        // Other buttons leave before the pointer, the button mask or the capture is touched.
        return;
    }
    mouseX_ = b.x * scaleX_;
    mouseY_ = b.y * scaleY_;
    // The mask before the change lets updateCapture() see whether this was the first press or the
    // last release.
    const unsigned before = buttons_;
    buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
    updateCapture(before);
    out.push_back({mouseEvent(type), Route::POINTER});
}

void EventTranslator::updateCapture(unsigned before) {
    // Acts only when the mask passes between empty and not empty. Left then right pressed goes 0,
    // 1, 5: the capture starts at 1 and is not asked for again at 5; it ends when the mask is back
    // at 0.
    if (!capture_ || (before == 0) == (buttons_ == 0)) return;
    capture_(buttons_ != 0);
}

} // namespace platform
