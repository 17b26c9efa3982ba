#pragma once

#include "platform/app/AppEvent.h"
#include "platform/app/ApplicationMeta.h"
#include "platform/app/AssetPreloader.h"
#include "platform/app/ReleaseHold.h"
#include "platform/app/WindowAttributes.h"

#include <memory>

namespace platform {

class Window;

// The running program: its metadata, its window and the event loop. The first
// one made becomes current() until it is destroyed.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null when no application exists.
    static Application* current();

    ApplicationMeta& meta() { return meta_; }
    const ApplicationMeta& meta() const { return meta_; }

    // Makes the one window (a second call returns the first window).
    Window& createWindow(const WindowAttributes& attributes);
    // Null before createWindow.
    Window* window() { return window_.get(); }

    // The asset preloading that runs while the loop starts.
    AssetPreloader& preloader() { return preloader_; }

    // Called once, with the exit code, when the application exits.
    AppEvent<int> onExit;

    // Runs the event loop until exit(); returns the exit code.
    int exec();
    // Runs the exit listeners (the first call only) and ends the loop.
    void exit(int code);
    bool exited() const { return exited_; }
    // True while a turn of the loop runs (step, and exec through it).
    bool inLoop() const { return loopDepth_ > 0; }
    int exitCode() const { return exitCode_; }

    // One turn of the loop without waiting for the frame time (tests and
    // headless runs): pending main-thread work, SDL events, "enterFrame",
    // showing the frame of the step before (see Window::render), rendering.
    // Returns false once the application has exited.
    bool step();
    // Up to n steps, then shows the last frame; returns how many ran.
    int runFrames(int n);

    // The engine calls this after each of its steps that read the input:
    // from then on a release whose press no step has seen waits for one.
    void inputConsumed() { hold_.inputConsumed(); }

private:
    ApplicationMeta meta_;
    std::unique_ptr<Window> window_;
    AssetPreloader preloader_;
    bool exited_ = false;
    int exitCode_ = 0;
    bool sdlStarted_ = false;
    int loopDepth_ = 0;
    ReleaseHold hold_;
    void deliver(const SDL_Event& e);
    void waitForNextFrame(std::int64_t frameStartNanos);
};

} // namespace platform
