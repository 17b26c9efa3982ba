#include "platform/app/Window.h"
#include "platform/util/Log.h"

#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/WindowFit.h"
#include "platform/display/GLHeaders.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/errors/Error.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string chooseContextType(const RenderContextAttributes& ctx) {
    if (ctx.type && (*ctx.type == "software" || *ctx.type == "opengl")) return *ctx.type;
    if (const char* env = std::getenv("QUORLET_RENDERER"); env && std::strcmp(env, "software") == 0)
        return "software";
    return ctx.hardware ? "opengl" : "software";
}

Uint32 windowFlags(const WindowAttributes& a, bool opengl) {
    Uint32 flags = a.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (opengl) flags |= SDL_WINDOW_OPENGL;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}

void setGlAttributes(const RenderContextAttributes& ctx, bool multisample) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int channel = ctx.colorDepth >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, ctx.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, ctx.stencil ? 8 : 0);
    if (multisample) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, ctx.antialiasing);
    }
}

bool showsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool driverAskedFor() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !*asked) asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

} // namespace

Window::Window(Application& application, const WindowAttributes& attributes)
    : application_(application), attributes_(attributes), contextType_(chooseContextType(attributes.context)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error(std::string("Could not start the video system: ") + SDL_GetError());
    // With no display, SDL falls back by itself on a driver that shows
    // nothing, and the game would run on with no window at all. Only asked
    // for by name (tests, headless runs) is such a driver right.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && showsNothing(driver) && !driverAskedFor()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("There is no display to open the window on. Start the game in a desktop session (DISPLAY "
                    "or WAYLAND_DISPLAY), or set SDL_VIDEODRIVER=offscreen to run it without a window");
    }
    // Loaded once for the process: SDL would unload the GL library (and its
    // driver) with the last GL window, and leaks inside an unloaded driver
    // can no longer be told apart from ours in leak reports.
    static const bool glLibraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLibraryLoaded;
    fitToScreen();
    try {
        createSdlWindow(contextType_ == "opengl");
    } catch (const Error& e) {
        if (contextType_ != "opengl") throw;
        // No usable OpenGL here: the CPU renderer still shows the game.
        log("window", std::string(e.what()) + "; drawing with the software renderer");
        contextType_ = "software";
        createSdlWindow(false);
    }
    windowedWidth_ = madeWidth_;
    windowedHeight_ = madeHeight_;
    x11_ = X11Window::attach(window_, [this](int code) { application_.exit(code); });
    createStage();
    Lib::setCurrent(root_);
}

Window::~Window() {
    if (Lib::current() == root_) Lib::setCurrent(nullptr);
    if (stage_) stage_->setDisplayStateHandler(nullptr);
    renderer_.reset();  // GL objects go while their context is current
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (x11_) x11_->detach();
    if (window_) SDL_DestroyWindow(window_);
    x11_.reset();  // after the window: it sees the errors of destroying one that is gone
    // The video system stays up for the rest of the process (see the constructor).
}

namespace {

bool usableArea(int display, ScreenRect& area) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    area = {r.x, r.y, r.w, r.h};
    return true;
}

void sayShrunk(const ScreenRect& usable, int width, int height) {
    log("window", "The screen's usable area (" + std::to_string(usable.width) + " x " + std::to_string(usable.height) +
                      ") cannot hold a window of " + std::to_string(width) + " x " + std::to_string(height) +
                      " with its frame; it opens at the largest size of that shape that fits");
}

} // namespace

void Window::fitToScreen() {
    const WindowAttributes& a = attributes_;
    madeWidth_ = a.width > 0 ? a.width : 1;
    madeHeight_ = a.height > 0 ? a.height : 1;
    // Full screen, maximised and minimised windows take the size the window
    // system gives them; a driver that shows nothing has no screen to fit.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (a.fullscreen || a.maximized || a.minimized || !driver || showsNothing(driver)) return;
    // The window system places an unplaced window on the first display.
    ScreenRect usable;
    if (!usableArea(0, usable)) return;
    // The frame is only known once the window manager has decorated the
    // window: for now the window alone fits the area, and the frame is taken
    // in as soon as it is known (fitFrameToScreen).
    frameFitPending_ = true;
    const ScreenRect fit = fitOnScreen(madeWidth_, madeHeight_, usable, WindowFrame{});
    if (fit.width == madeWidth_ && fit.height == madeHeight_) return;
    sayShrunk(usable, madeWidth_, madeHeight_);
    shrunkSaid_ = true;
    madeWidth_ = fit.width;
    madeHeight_ = fit.height;
    // Centred in the usable area, clear of panels, unless the caller placed it.
    if (!a.x && !a.y) madeX_ = fit.x, madeY_ = fit.y;
}

void Window::fitFrameToScreen() {
    if (!frameFitPending_ || !window_ || lost_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        frameFitPending_ = false;
        return;
    }
    WindowFrame frame;
    // A driver that cannot tell the frame: the window stays as it is.
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
        frameFitPending_ = false;
        return;
    }
    // No frame yet (or none at all, without a window manager).
    if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0) return;
    frameFitPending_ = false;
    int w = 0, h = 0, pw = 0, ph = 0;
    // Sized by someone else meanwhile (the player, or a window manager that
    // fits windows itself): that size stands.
    if (!windowSystemSize(w, h, pw, ph) || w != madeWidth_ || h != madeHeight_) return;
    ScreenRect usable;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (!usableArea(display >= 0 ? display : 0, usable)) return;
    ScreenRect now{0, 0, w, h};
    if (!x11_ || !x11_->screenPosition(now.x, now.y)) SDL_GetWindowPosition(window_, &now.x, &now.y);
    const ScreenRect fit = fitOnScreen(w, h, usable, frame);
    const bool shrink = fit.width != w || fit.height != h;
    const bool placed = attributes_.x || attributes_.y;
    if (!shrink && (placed || whollyInside(now, frame, usable))) return;
    if (shrink) {
        // One line for the window's shrinking, whichever fit did it.
        if (!shrunkSaid_) sayShrunk(usable, w, h);
        shrunkSaid_ = true;
        madeWidth_ = windowedWidth_ = fit.width;
        madeHeight_ = windowedHeight_ = fit.height;
        SDL_SetWindowSize(window_, fit.width, fit.height);
    }
    // SDL places the window itself, inside the frame.
    if (!placed) SDL_SetWindowPosition(window_, fit.x, fit.y);
    if (x11_) x11_->forgetSize();
}

void Window::createSdlWindow(bool opengl) {
    const WindowAttributes& a = attributes_;
    const int x = a.x ? *a.x : madeX_ ? *madeX_ : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const int y = a.y ? *a.y : madeY_ ? *madeY_ : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const int w = madeWidth_;
    const int h = madeHeight_;
    const bool multisample = opengl && a.context.antialiasing > 0;
    if (opengl) setGlAttributes(a.context, multisample);
    // The CPU renderer's frames go straight to the window system. Left to
    // itself SDL may show a window surface through GL, drawn at the size SDL
    // believes in, in a window it makes anew (a new one for other programs)
    // at the first frame.
    else SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(a.title.c_str(), x, y, w, h, windowFlags(a, opengl));
    if (!window_ && multisample) {
        setGlAttributes(a.context, false);
        window_ = SDL_CreateWindow(a.title.c_str(), x, y, w, h, windowFlags(a, opengl));
    }
    if (!window_) throw Error(std::string("Could not create the window: ") + SDL_GetError());
    if (!opengl) return;
    // A compatibility context where the driver offers one: quads can then
    // be drawn as quads, which software GL rasterises far faster than the
    // same quads as triangle pairs. Everything else draws as in core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        gl_ = SDL_GL_CreateContext(window_);
    }
    if (!gl_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        throw Error("Could not create an OpenGL 3.3 context: " + why);
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // Without vsync (or where it is refused) the loop paces itself.
    SDL_GL_SetSwapInterval(a.context.vsync ? 1 : 0);
}

void Window::createStage() {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (!windowSystemSize(w, h, pw, ph)) w = pw = madeWidth_, h = ph = madeHeight_;
    stage_ = Stage::create(pw, ph);
    stage_->setColor(attributes_.context.background);
    stage_->setFrameRate(attributes_.frameRate);
    stage_->window().setContextType(contextType_);
    if (isFullscreen()) stage_->setDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    stage_->setDisplayStateHandler([this](StageDisplayState s) { setFullscreen(s != StageDisplayState::NORMAL); });
    root_ = std::make_shared<MovieClip>();
    stage_->addChild(root_);
    if (contextType_ == "opengl") renderer_ = std::make_unique<OpenGLRenderer>();
    else renderer_ = std::make_unique<SoftwareRenderer>();
    translator_.setSize(stage_->stageWidth(), stage_->stageHeight());
    if (w > 0 && h > 0) translator_.setScale(static_cast<double>(pw) / w, static_cast<double>(ph) / h);
}

bool Window::windowSystemSize(int& width, int& height, int& pixelWidth, int& pixelHeight) {
    if (x11_) {
        if (!x11_->querySize(width, height)) {
            windowLost();
            return false;
        }
        // The x11 driver has one pixel per window unit.
        pixelWidth = width;
        pixelHeight = height;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
        if (gl_) SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
        else pixelWidth = width, pixelHeight = height;
    }
    return width > 0 && height > 0 && pixelWidth > 0 && pixelHeight > 0;
}

void Window::followWindowSystem() {
    fitFrameToScreen();
    int w = 0, h = 0, pw = 0, ph = 0;
    if (!windowSystemSize(w, h, pw, ph)) return;
    translator_.setScale(static_cast<double>(pw) / w, static_cast<double>(ph) / h);
    EventTranslator::Output out{translator_.resize(pw, ph), EventTranslator::Route::STAGE};
    if (out.event) dispatch(out);
}

void Window::windowLost() {
    if (lost_) return;
    lost_ = true;
    framePending_ = false;
    log("window", "The game's window was destroyed by another program; the game closes");
    // The loop takes it as it takes the window's close button.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window_);
    close.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&close);
}

bool Window::drawable() {
    if (!lost_ && x11_ && x11_->lost()) windowLost();
    return !lost_;
}

bool Window::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen()) return;
    // The player's choice: the first size is settled.
    frameFitPending_ = false;
    if (x11_) x11_->forgetSize();
    int w = 0, h = 0, pw = 0, ph = 0;
    if (fullscreen && windowSystemSize(w, h, pw, ph)) windowedWidth_ = w, windowedHeight_ = h;
    // SDL puts the pointer back at the point of the window where it was,
    // which the window system has moved meanwhile: the pointer would jump
    // across the screen. It goes back where the player left it.
    int pointerX = 0, pointerY = 0;
    const bool pointerKnown = x11_ && x11_->pointer(pointerX, pointerY);
    const int switched = SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int nowX = 0, nowY = 0;
    if (pointerKnown && x11_->pointer(nowX, nowY) && (nowX != pointerX || nowY != pointerY))
        x11_->warpPointer(pointerX, pointerY);
    if (switched != 0) {
        log("window", std::string("Could not switch full screen ") + (fullscreen ? "on" : "off") + ": " + SDL_GetError());
        return;
    }
    if (x11_) x11_->forgetSize();
    // SDL keeps the screen's size it assumed for full screen, granted or
    // not: the window is given its own size back.
    if (!fullscreen && windowSystemSize(w, h, pw, ph) && (w != windowedWidth_ || h != windowedHeight_) &&
        windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    followWindowSystem();
    FullScreenEvent ev(FullScreenEvent::FULL_SCREEN, false, false, fullscreen, fullscreen);
    stage_->dispatchEvent(ev);
}

void Window::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) {
        if (x11_ && x11_->notice(event)) followWindowSystem();
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.windowID != SDL_GetWindowID(window_)) return;
        // A size event carries the size SDL believes in, which may be only
        // the one it asked for: the window system is asked instead.
        followWindowSystem();
    }
    for (auto& out : translator_.translate(event)) dispatch(out);
}

void Window::dispatch(EventTranslator::Output& out) {
    Event& ev = *out.event;
    if (ev.type() == Event::RESIZE) stage_->setStageSize(translator_.width(), translator_.height());
    if (auto* m = dynamic_cast<MouseEvent*>(&ev)) stage_->setMousePosition(m->stageX, m->stageY);
    if (out.route == EventTranslator::Route::POINTER) dispatchToPointerTarget(ev);
    else dispatchToStage(ev);
}

void Window::dispatchToStage(Event& event) {
    // Key events go to the focused object and bubble up to the stage.
    if (dynamic_cast<KeyboardEvent*>(&event)) {
        if (InteractiveObject* f = stage_->focus(); f && f->stage() == stage_.get() && f != stage_.get()) {
            DisplayObjectPtr keep = f->shared_from_this();
            keep->dispatchEvent(event);
            return;
        }
    }
    StagePtr keep = stage_;
    keep->dispatchEvent(event);
}

void Window::dispatchToPointerTarget(Event& event) {
    auto& m = static_cast<MouseEvent&>(event);
    const Point global(m.stageX, m.stageY);
    DisplayObjectPtr target;
    if (InteractiveObject* hit = stage_->hitTestInteractive(global); hit && hit != stage_.get())
        target = hit->shared_from_this();
    if (!target) {
        StagePtr keep = stage_;
        keep->dispatchEvent(event);
        return;
    }
    const Point local = target->globalToLocal(global);
    m.localX = local.x;
    m.localY = local.y;
    target->dispatchEvent(event);
}

void Window::dispatchEnterFrame() {
    // Collected first: listeners may change the display list.
    std::vector<DisplayObjectPtr> listeners;
    std::vector<DisplayObjectPtr> pending{stage_};
    while (!pending.empty()) {
        DisplayObjectPtr obj = std::move(pending.back());
        pending.pop_back();
        if (obj->hasEventListener(Event::ENTER_FRAME)) listeners.push_back(obj);
        if (obj->isContainer()) {
            const auto& kids = static_cast<DisplayObjectContainer&>(*obj).children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(*it);
        }
    }
    for (auto& obj : listeners) {
        Event ev(Event::ENTER_FRAME);
        obj->EventDispatcher::dispatchEvent(ev);
    }
}

bool Window::shown() const {
    return !lost_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::render() {
    using Clock = std::chrono::steady_clock;
    // Nothing would be seen: the frame drawn before is dropped, and the first
    // one after a restore is drawn in full.
    if (!shown()) {
        framePending_ = false;
        return;
    }
    presentFrame();
    if (!drawable()) return;
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
    const auto start = Clock::now();
    renderer_->render(*stage_);
    ++drawnFrames_;
    // Starts the driver on the frame; the wait for it comes at the present.
    if (gl_) glFlush();
    lastRenderSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    if (keepFrames_) lastFrame_ = renderer_->readPixels();
    framePending_ = true;
    // The CPU renderer's frame is finished already: nothing to overlap.
    if (!gl_) presentFrame();
}

void Window::presentFrame() {
    if (!framePending_) return;
    if (!drawable()) return;
    using Clock = std::chrono::steady_clock;
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
    const auto start = Clock::now();
    present();
    framePending_ = false;
    ++presentedFrames_;
    lastPresentSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
}

void Window::present() {
    if (gl_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    auto* sw = dynamic_cast<SoftwareRenderer*>(renderer_.get());
    const BitmapDataPtr& frame = sw ? sw->frame() : nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!frame || !target || frame->width() <= 0 || frame->height() <= 0) return;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame->pixels()), frame->width(),
                                                          frame->height(), 32, frame->width() * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!src) return;
    SDL_BlitSurface(src, nullptr, target, nullptr);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurface(window_);
}

} // namespace platform
