#include "platform/app/Application.h"

#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/app/Termination.h"
#include "platform/app/Window.h"
#include "platform/errors/Error.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {
Application* gCurrent = nullptr;
} // namespace

Application::Application() {
    if (!gCurrent) gCurrent = this;
    MainThread::isMainThread();  // the thread that builds the application is the main one
    Lib::getTimer64();
    // Events only: tests push SDL events before (or without) a window.
    sdlStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

Application::~Application() {
    window_.reset();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() { return gCurrent; }

Window& Application::createWindow(const WindowAttributes& attributes) {
    if (!window_) window_ = std::make_unique<Window>(*this, attributes);
    return *window_;
}

void Application::exit(int code) {
    if (exited_) return;
    exited_ = true;
    exitCode_ = code;
    Termination::ListenersRunning saving;
    onExit.dispatch(code);
}

bool Application::step() {
    if (exited_) return false;
    struct InLoop {
        int& depth;
        explicit InLoop(int& d) : depth(d) { ++depth; }
        ~InLoop() { --depth; }
    } inLoop(loopDepth_);
    MainThread::runPending();
    // Before the events: a window lost since the last turn queues its close.
    if (window_) window_->followWindowSystem();
    SDL_Event e;
    // Input held back in an earlier turn goes first, as far as a step has
    // seen the presses it waits for; new input queues behind it.
    while (!exited_ && hold_.next(e)) deliver(e);
    while (!exited_ && SDL_PollEvent(&e))
        if (!hold_.hold(e)) deliver(e);
    // SIGTERM or SIGINT: the program ends as a close ends it.
    if (!exited_ && Termination::requested()) exit(0);
    if (exited_) return false;
    if (window_) {
        window_->dispatchEnterFrame();
        hold_.frameEnded();
        if (exited_) return false;
        // Shows the frame before first: a software GL has drawn it while
        // "enterFrame" prepared this one.
        window_->render();
    }
    return !exited_;
}

void Application::deliver(const SDL_Event& e) {
    if (window_) {
        window_->handleEvent(e);
        if (window_->translator().quitRequested()) {
            window_->translator().clearQuit();
            exit(0);
        }
    } else if (e.type == SDL_QUIT) {
        exit(0);
    }
}

int Application::runFrames(int n) {
    int ran = 0;
    while (ran < n && step()) ++ran;
    if (window_) window_->presentFrame();
    return ran;
}

void Application::waitForNextFrame(std::int64_t frameStartNanos) {
    const ClockPtr& clock = Lib::clock();
    if (!clock->isRealTime()) return;
    double fps = window_ ? window_->stage()->frameRate() : 60.0;
    if (!(fps > 0)) fps = 60.0;
    const auto frameNanos = static_cast<std::int64_t>(1e9 / fps);
    const std::int64_t deadline = frameStartNanos + frameNanos;
    if (deadline <= clock->nowNanos()) return;
    // With time to spare the frame is shown before the wait; a late one is
    // shown after the next "enterFrame", which its drawing then overlaps.
    if (window_) window_->presentFrame();
    const std::int64_t wait = deadline - clock->nowNanos();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

int Application::exec() {
    const ClockPtr clock = Lib::clock();
    while (!exited_) {
        const std::int64_t start = clock->nowNanos();
        if (!step()) break;
        waitForNextFrame(start);
    }
    return exitCode_;
}

} // namespace platform
