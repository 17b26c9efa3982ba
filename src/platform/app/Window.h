#pragma once

#include "platform/app/EventTranslator.h"
#include "platform/app/WindowAttributes.h"
#include "platform/app/X11Window.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Application;

// The SDL window with its stage, root clip and renderer. With the OpenGL
// renderer it owns a GL 3.3 context (compatibility where the driver has one,
// else core); the CPU renderer shows its frames through the window surface
// instead (a GL window cannot use one).
class Window {
public:
    // Throws platform::Error when no window can be made.
    Window(Application& application, const WindowAttributes& attributes);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Application& application() { return application_; }
    const WindowAttributes& attributes() const { return attributes_; }
    const StagePtr& stage() const { return stage_; }
    // The stage's first child, what Lib::current() returns.
    const MovieClipPtr& root() const { return root_; }
    Renderer& renderer() { return *renderer_; }
    // "opengl" or "software".
    const std::string& contextType() const { return contextType_; }
    SDL_Window* sdlWindow() const { return window_; }
    EventTranslator& translator() { return translator_; }

    // Full screen as asked for; whether the window system granted it shows
    // in the stage's size.
    bool isFullscreen() const;
    // Desktop full screen on or off; sends "fullScreen" to the stage.
    // Leaving it gives the window back the size it had before.
    void setFullscreen(bool fullscreen);

    // Sends one SDL event to the stage (as the loop does for each event).
    void handleEvent(const SDL_Event& event);
    // Takes up what the window system did on its own: the stage, the frame
    // and the mouse follow the window's real size (full screen granted late,
    // or not at all, where SDL reports the size it asked for), and a window
    // destroyed by another program is closed as a close request closes it.
    // Once per turn of the loop, on every window event and when the X server
    // says the window changed; on X it asks the server only after such word.
    void followWindowSystem();
    // The window no longer exists on the window system; nothing is drawn.
    bool lost() const { return lost_; }
    // Neither minimised nor hidden (nor lost): what is drawn can be seen.
    // Otherwise render() draws nothing; the loop goes on all the same.
    bool shown() const;
    // "enterFrame" to the stage and every object on it that listens.
    void dispatchEnterFrame();
    // Draws the stage. With OpenGL it hands the frame to the driver without
    // waiting for it: a software GL goes on drawing it on its own threads
    // while the program prepares the next frame, and presentFrame() shows it
    // (a frame still unshown when the next is drawn is shown first). The CPU
    // renderer's frame is shown at once.
    void render();
    // Shows the frame render() drew, if it is not shown yet.
    void presentFrame();
    bool framePending() const { return framePending_; }
    std::uint64_t presentedFrames() const { return presentedFrames_; }
    // Frames the renderer has drawn, shown or not yet.
    std::uint64_t drawnFrames() const { return drawnFrames_; }

    // Keeps a copy of each rendered frame (for screenshots); off by default.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }
    BitmapDataPtr lastFrame() const { return lastFrame_; }
    // Seconds of the last frame in the renderer (traversal, vertex data and
    // GL commands) and of the last present (where a software GL finishes
    // drawing what the program's own work did not cover).
    double lastRenderSeconds() const { return lastRenderSeconds_; }
    double lastPresentSeconds() const { return lastPresentSeconds_; }

private:
    Application& application_;
    WindowAttributes attributes_;
    std::string contextType_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    StagePtr stage_;
    MovieClipPtr root_;
    std::unique_ptr<Renderer> renderer_;
    EventTranslator translator_;
    bool keepFrames_ = false;
    BitmapDataPtr lastFrame_;
    double lastRenderSeconds_ = 0;
    double lastPresentSeconds_ = 0;
    bool framePending_ = false;
    std::uint64_t presentedFrames_ = 0;
    std::uint64_t drawnFrames_ = 0;
    std::unique_ptr<X11Window> x11_;
    bool lost_ = false;
    // The window's size before it went full screen, in window units.
    int windowedWidth_ = 0, windowedHeight_ = 0;
    // The size the window was made at: the one asked for, or less where the
    // screen could not hold it.
    int madeWidth_ = 0, madeHeight_ = 0;
    // Where it was put when it was made smaller (else as asked, or where the
    // window system puts it).
    std::optional<int> madeX_, madeY_;
    bool shrunkSaid_ = false;
    // Until the window manager has said how large its frame is, the window
    // may still have to shrink or move to lie wholly on the screen.
    bool frameFitPending_ = false;

    // The size to make the window at on the screen it goes to.
    void fitToScreen();
    void createSdlWindow(bool opengl);
    // Once the frame is known: the window shrunk and moved where it and its
    // frame would not lie wholly on the screen's usable area.
    void fitFrameToScreen();
    void createStage();
    // The window's size in window units and in pixels as the window system
    // has it; false when there is none to go by (minimised, or lost).
    bool windowSystemSize(int& width, int& height, int& pixelWidth, int& pixelHeight);
    void windowLost();
    bool drawable();
    void present();
    void dispatch(EventTranslator::Output& out);
    void dispatchToPointerTarget(Event& event);
    void dispatchToStage(Event& event);
};

} // namespace platform
