/*
 * Feeds made-up SDL events to an application with a real window and checks what its stage and
 * display objects receive. The push helpers only fill SDL's queue; nothing is delivered until
 * app.step(), runFrames or exec works through it, so listeners must be added before that call. The
 * tests then compare the copies the listeners kept, or the state of the stage and window. Other
 * tests change the window itself, by its size or the stage's display state.
 */
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/app/Window.h"
#include "platform/display/Sprite.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Each test gets its own application with one window of 320 x 240, the size that the expected
// positions and sizes start from.
class ApplicationEventsTest : public ::testing::Test {
protected:
    Application app;
    // Points at the window that createWindow returned by reference; the fixture does not delete
    // it.
    Window* window = nullptr;
    std::vector<bool> captures;

    void SetUp() override {
        WindowAttributes a;
        a.width = 320;
        a.height = 240;
        a.title = "events";
        window = &app.createWindow(a);
        // Puts a recorder in place of the mouse capture, so that a test can read when it was
        // switched on and off.
        window->translator().setMouseCapture([this](bool on) { captures.push_back(on); });
        app.runFrames(2);  // lets the driver's own start-up events pass
    }

    // The made-up events carry this id, which ties them to the fixture's window.
    Uint32 windowId() const { return SDL_GetWindowID(window->sdlWindow()); }
    Stage& stage() { return *window->stage(); }

    void push(SDL_Event e) { sdl_events::push(e); }
    void pushWindow(Uint8 what, int d1 = 0, int d2 = 0) { push(sdl_events::window(windowId(), what, d1, d2)); }
    void pushButton(bool down, Uint8 button, int x, int y) {
        push(sdl_events::button(windowId(), down, button, x, y));
    }
    void pushKey(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) { push(sdl_events::key(windowId(), down, sym, mod)); }

    // Every event of these types that reaches the stage, in order.
    std::vector<std::string> record(std::vector<std::string>& log, const std::vector<const char*>& types) {
        // The listeners hold a reference to the caller's log, so it must live as long as they may
        // be called. The returned copy is taken before any event arrives and stays as it was.
        for (const char* t : types)
            stage().addEventListener(t, [&log](Event& e) { log.push_back(e.type()); });
        return log;
    }
};

TEST_F(ApplicationEventsTest, TheWindowHasTheAttributesAndAStageWithARoot) {
    EXPECT_EQ(stage().stageWidth(), 320);
    EXPECT_EQ(stage().stageHeight(), 240);
    EXPECT_EQ(stage().frameRate(), 60);
    EXPECT_EQ(stage().color(), 0xFFFFFFu);
    // The stage starts with a single child, the root that Lib::current() gives and to which the
    // other tests add their sprites.
    EXPECT_EQ(stage().numChildren(), 1);
    EXPECT_EQ(stage().getChildAt(0), Lib::current());
    EXPECT_EQ(Application::current(), &app);
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "events");
    EXPECT_EQ(stage().window().context().type, window->contextType());
}

TEST_F(ApplicationEventsTest, MouseButtonsBecomeTheirStageEvents) {
    struct Case {
        Uint8 button;
        const char* down;
        const char* up;
    } cases[] = {{SDL_BUTTON_LEFT, "mouseDown", "mouseUp"},
                 {SDL_BUTTON_MIDDLE, "middleMouseDown", "middleMouseUp"},
                 {SDL_BUTTON_RIGHT, "rightMouseDown", "rightMouseUp"}};
    for (const auto& c : cases) {
        // Events are kept by value, since the listener only gets a reference. The cast to
        // MouseEvent relies on the two types listened for being mouse events.
        std::vector<MouseEvent> got;
        auto listen = [&](Event& e) { got.push_back(static_cast<MouseEvent&>(e)); };
        ListenerId d = stage().addEventListener(c.down, listen);
        ListenerId u = stage().addEventListener(c.up, listen);
        pushButton(true, c.button, 100, 50);
        pushButton(false, c.button, 110, 60);
        // One step delivers both the press and the release, in the order they were pushed.
        app.step();
        ASSERT_EQ(got.size(), 2u) << c.down;
        EXPECT_EQ(got[0].type(), c.down);
        EXPECT_EQ(got[0].stageX, 100);
        EXPECT_EQ(got[0].stageY, 50);
        // buttonDown speaks of the left button only: it is false even on the press of the middle
        // or right one.
        EXPECT_EQ(got[0].buttonDown, c.button == SDL_BUTTON_LEFT);
        EXPECT_EQ(got[1].type(), c.up);
        EXPECT_EQ(got[1].stageX, 110);
        EXPECT_EQ(got[1].stageY, 60);
        EXPECT_FALSE(got[1].buttonDown);
        // Both listeners refer to got, which ends with this turn of the loop, so they must be gone
        // before the next one.
        stage().removeEventListener(c.down, d);
        stage().removeEventListener(c.up, u);
    }
    // The position of the last event stays after the event is over.
    EXPECT_EQ(stage().mousePosition().x, 110);
}

TEST_F(ApplicationEventsTest, TheMouseIsHeldWhileAnyButtonIsDown) {
    pushButton(true, SDL_BUTTON_LEFT, 10, 10);
    pushButton(true, SDL_BUTTON_RIGHT, 10, 10);
    pushButton(false, SDL_BUTTON_LEFT, 10, 10);
    app.step();
    // The second press does not capture again, and letting go of the left button does not end the
    // capture while the right one is still down.
    EXPECT_EQ(captures, std::vector<bool>{true});
    std::vector<MouseEvent> ups;
    stage().addEventListener("rightMouseUp", [&](Event& e) { ups.push_back(static_cast<MouseEvent&>(e)); });
    // Released outside the window: still reported, with the outside position.
    pushButton(false, SDL_BUTTON_RIGHT, -40, 500);
    app.step();
    // The capture ends with the last button released, here the right one.
    EXPECT_EQ(captures, (std::vector<bool>{true, false}));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].stageX, -40);
    EXPECT_EQ(ups[0].stageY, 500);
}

TEST_F(ApplicationEventsTest, MoveWheelAndLeave) {
    std::vector<MouseEvent> got;
    for (const char* t : {"mouseMove", "mouseWheel", "mouseLeave"})
        stage().addEventListener(t, [&](Event& e) { got.push_back(static_cast<MouseEvent&>(e)); });
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = windowId();
    m.motion.x = 30;
    m.motion.y = 40;
    push(m);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.windowID = windowId();
    w.wheel.y = 3;
    push(w);
    // The same event is pushed again with a flipped direction, which turns its sign: 2 arrives as
    // a delta of -2.
    w.wheel.y = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(w);
    pushWindow(SDL_WINDOWEVENT_LEAVE);
    app.step();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type(), "mouseMove");
    EXPECT_EQ(got[0].stageX, 30);
    EXPECT_EQ(got[0].stageY, 40);
    EXPECT_EQ(got[1].type(), "mouseWheel");
    EXPECT_EQ(got[1].delta, 3);
    // The wheel event was given no position, so it reports the one the mouse last moved to.
    EXPECT_EQ(got[1].stageX, 30);
    EXPECT_EQ(got[2].delta, -2);
    EXPECT_EQ(got[3].type(), "mouseLeave");
}

TEST_F(ApplicationEventsTest, TheObjectUnderTheMouseGetsTheEventWhichBubblesToTheStage) {
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0xFF0000, 1);
    button->graphics().drawRect(0, 0, 50, 50);
    button->graphics().endFill();
    // With its corner at (100, 100), the square covers 100 to 150 both ways. The press at (110,
    // 120) hits it and has the local position (10, 20), while the one at (10, 10) misses it.
    button->setX(100);
    button->setY(100);
    Lib::current()->addChild(button);
    // The type "none" is a placeholder, so the check for "mouseDown" below fails if the button's
    // listener never ran.
    MouseEvent onButton("none");
    std::vector<EventDispatcher*> stageTargets;
    button->addEventListener("mouseDown", [&](Event& e) { onButton = static_cast<MouseEvent&>(e); });
    stage().addEventListener("mouseDown", [&](Event& e) { stageTargets.push_back(e.target()); });
    pushButton(true, SDL_BUTTON_LEFT, 110, 120);
    pushButton(true, SDL_BUTTON_LEFT, 10, 10);
    app.step();
    EXPECT_EQ(onButton.type(), "mouseDown");
    EXPECT_EQ(onButton.localX, 10);
    EXPECT_EQ(onButton.localY, 20);
    EXPECT_EQ(onButton.stageX, 110);
    ASSERT_EQ(stageTargets.size(), 2u);
    // Listening on the stage does not make it the target: the first press still names the button
    // it hit. The second hit no object, so the stage itself is the target.
    EXPECT_EQ(stageTargets[0], button.get());
    EXPECT_EQ(stageTargets[1], &stage());
}

// The first two fields are what is pushed, the last two what the stage's event must carry; a
// charCode of 0 means that the key types no character.
struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    int keyCode;
    std::uint32_t charCode;
};

TEST_F(ApplicationEventsTest, KeysArriveWithEngineCodesAndTypedCharacters) {
    // keyCode names the key and charCode the typed character. Shift turns z into 'Z' but leaves
    // the code at 90, and Ctrl changes neither. The two zeros both type '0', yet have the codes 48
    // in the main row and 96 on the keypad.
    std::vector<KeyCase> cases = {
        {SDLK_a, KMOD_NONE, 65, 'a'},         {SDLK_z, KMOD_LSHIFT, 90, 'Z'},
        {SDLK_p, KMOD_LCTRL, 80, 'p'},        {SDLK_e, KMOD_LCTRL, 69, 'e'},
        {SDLK_0, KMOD_NONE, 48, '0'},         {SDLK_9, KMOD_NONE, 57, '9'},
        {SDLK_F1, KMOD_NONE, 112, 0},         {SDLK_F12, KMOD_NONE, 123, 0},
        {SDLK_F15, KMOD_NONE, 126, 0},        {SDLK_KP_0, KMOD_NONE, 96, '0'},
        {SDLK_KP_9, KMOD_NONE, 105, '9'},     {SDLK_KP_PLUS, KMOD_NONE, 107, '+'},
        {SDLK_KP_MINUS, KMOD_NONE, 109, '-'}, {SDLK_KP_MULTIPLY, KMOD_NONE, 106, '*'},
        {SDLK_KP_PERIOD, KMOD_NONE, 110, '.'}, {SDLK_KP_DIVIDE, KMOD_NONE, 111, '/'},
        {SDLK_EQUALS, KMOD_NONE, 187, '='},   {SDLK_MINUS, KMOD_NONE, 189, '-'},
        {SDLK_SPACE, KMOD_NONE, 32, ' '},     {SDLK_RETURN, KMOD_NONE, 13, 13},
        {SDLK_ESCAPE, KMOD_NONE, 27, 27},     {SDLK_BACKSPACE, KMOD_NONE, 8, 8},
        {SDLK_TAB, KMOD_NONE, 9, 9},          {SDLK_LEFT, KMOD_NONE, 37, 0},
        {SDLK_DOWN, KMOD_NONE, 40, 0},        {SDLK_HOME, KMOD_NONE, 36, 0},
        {SDLK_END, KMOD_NONE, 35, 0},         {SDLK_PAGEUP, KMOD_NONE, 33, 0},
        {SDLK_PAGEDOWN, KMOD_NONE, 34, 0},    {SDLK_INSERT, KMOD_NONE, 45, 0},
        {SDLK_DELETE, KMOD_NONE, 46, 127},    {SDLK_LSHIFT, KMOD_NONE, 16, 0},
        {SDLK_RCTRL, KMOD_NONE, 17, 0},       {SDLK_LALT, KMOD_NONE, 18, 0},
        {SDLK_LGUI, KMOD_NONE, 15, 0},        {SDLK_CAPSLOCK, KMOD_NONE, 20, 0},
        {SDLK_PAUSE, KMOD_NONE, 19, 0},       {SDLK_NUMLOCKCLEAR, KMOD_NONE, 144, 0},
        {SDLK_SCROLLLOCK, KMOD_NONE, 145, 0}, {SDLK_SEMICOLON, KMOD_NONE, 186, ';'},
        {SDLK_COMMA, KMOD_NONE, 188, ','},    {SDLK_PERIOD, KMOD_NONE, 190, '.'},
        {SDLK_SLASH, KMOD_NONE, 191, '/'},    {SDLK_BACKQUOTE, KMOD_NONE, 192, '`'},
        {SDLK_LEFTBRACKET, KMOD_NONE, 219, '['}, {SDLK_BACKSLASH, KMOD_NONE, 220, '\\'},
        {SDLK_RIGHTBRACKET, KMOD_NONE, 221, ']'}, {SDLK_QUOTE, KMOD_NONE, 222, '\''},
        {SDLK_PRINTSCREEN, KMOD_NONE, 301, 0}, {SDLK_APPLICATION, KMOD_NONE, 302, 0},
    };
    std::vector<KeyboardEvent> got;
    for (const char* t : {"keyDown", "keyUp"})
        stage().addEventListener(t, [&](Event& e) { got.push_back(static_cast<KeyboardEvent&>(e)); });
    // All the keys are queued before the single step, so case i is found at 2 * i for its press
    // and 2 * i + 1 for its release.
    for (const auto& c : cases) {
        pushKey(true, c.sym, c.mod);
        pushKey(false, c.sym, c.mod);
    }
    app.step();
    ASSERT_EQ(got.size(), cases.size() * 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& down = got[2 * i];
        const auto& up = got[2 * i + 1];
        EXPECT_EQ(down.type(), "keyDown");
        EXPECT_EQ(up.type(), "keyUp");
        EXPECT_EQ(down.keyCode, cases[i].keyCode) << SDL_GetKeyName(cases[i].sym);
        EXPECT_EQ(down.charCode, cases[i].charCode) << SDL_GetKeyName(cases[i].sym);
        EXPECT_EQ(up.keyCode, cases[i].keyCode);
        // KMOD_CTRL and KMOD_SHIFT each cover the left and the right key, so a case with only
        // KMOD_LCTRL still expects ctrlKey.
        EXPECT_EQ(down.ctrlKey, (cases[i].mod & KMOD_CTRL) != 0);
        EXPECT_EQ(down.shiftKey, (cases[i].mod & KMOD_SHIFT) != 0);
    }
}

TEST_F(ApplicationEventsTest, FocusChangesGiveDeactivateAndActivateOnce) {
    std::vector<std::string> log;
    record(log, {"activate", "deactivate"});
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    // The window has already lost the focus, so this second loss must not send another
    // "deactivate".
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ApplicationEventsTest, ResizeUpdatesTheStageFirstAndFollowsTheWindowsOwnSize) {
    std::vector<std::pair<int, int>> sizes;
    // The listener reads the size from the stage and not from the event, which shows that the
    // stage was updated before "resize" was sent.
    stage().addEventListener("resize",
                             [&](Event&) { sizes.emplace_back(stage().stageWidth(), stage().stageHeight()); });
    SDL_SetWindowSize(window->sdlWindow(), 800, 600);
    app.step();
    // A minimised window reports 0 x 0, and a size event may carry a size
    // the window does not have (the one SDL asked for): the stage keeps the
    // window's own.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080);
    app.step();
    EXPECT_EQ(stage().stageWidth(), 800);
    EXPECT_EQ(stage().stageHeight(), 600);
    SDL_SetWindowSize(window->sdlWindow(), 640, 480);
    app.step();
    // Only the two real changes of size were announced; the pushed events in between changed
    // nothing and so sent no "resize".
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}, {640, 480}}));
}

TEST_F(ApplicationEventsTest, EnterFrameReachesTheStageAndListeningObjectsOnItOncePerFrame) {
    auto onStage = std::make_shared<Sprite>();
    auto deep = std::make_shared<Sprite>();
    // Never added to the display list, so its listener must not be called.
    auto offStage = std::make_shared<Sprite>();
    Lib::current()->addChild(onStage);
    onStage->addChild(deep);
    int stageFrames = 0, onFrames = 0, deepFrames = 0, offFrames = 0;
    stage().addEventListener("enterFrame", [&](Event&) { ++stageFrames; });
    // The target is the object itself, so this is an event of its own and not one passed on from a
    // child or the stage.
    onStage->addEventListener("enterFrame", [&](Event& e) {
        EXPECT_EQ(e.target(), onStage.get());
        ++onFrames;
    });
    deep->addEventListener("enterFrame", [&](Event&) {
        ++deepFrames;
        // Taken off the list during the frame: still called this frame only.
        onStage->removeChild(deep);
    });
    offStage->addEventListener("enterFrame", [&](Event&) { ++offFrames; });
    // runFrames returns the number of frames it ran. The first one removes deep, which is why deep
    // counts 1 while the stage and onStage count 3.
    EXPECT_EQ(app.runFrames(3), 3);
    EXPECT_EQ(stageFrames, 3);
    EXPECT_EQ(onFrames, 3);
    EXPECT_EQ(deepFrames, 1);
    EXPECT_EQ(offFrames, 0);
}

TEST_F(ApplicationEventsTest, DisplayStateSwitchesDesktopFullScreen) {
    std::vector<bool> states;
    stage().addEventListener("fullScreen",
                             [&](Event& e) { states.push_back(static_cast<FullScreenEvent&>(e).fullScreen); });
    // The switch takes effect inside this call: the window, the stage and the listener are all
    // checked without a step in between.
    stage().setDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(window->isFullscreen());
    // Offscreen grants the screen's size at once; the stage has it before
    // "fullScreen" is sent.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    // A screen 320 wide would hide whether the size changed at all, so the test relies on the
    // screen having another width.
    EXPECT_NE(w, 320);
    EXPECT_EQ(stage().stageWidth(), w);
    EXPECT_EQ(stage().stageHeight(), h);
    stage().setDisplayState(StageDisplayState::NORMAL);
    EXPECT_FALSE(window->isFullscreen());
    // Each switch sends one event, which carries the new state.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    // Back in a window, it has the size it had before.
    app.step();
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(stage().stageWidth(), 320);
    EXPECT_EQ(stage().stageHeight(), 240);
}

TEST_F(ApplicationEventsTest, QuitEndsTheLoopWithCodeZero) {
    int exits = 0;
    app.onExit.add([&](int code) {
        EXPECT_EQ(code, 0);
        ++exits;
    });
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    // The quit event is already queued, so exec returns instead of running on. The exit listeners
    // have been called once by then, with the same code that exec returns.
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(exits, 1);
    // The end is lasting: a later step reports that the application no longer runs.
    EXPECT_FALSE(app.step());
}

} // namespace
