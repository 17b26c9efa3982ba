#pragma once

#include "platform/app/EventTranslator.h"
#include "platform/app/WindowAttributes.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <SDL_video.h>

#include <memory>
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

    bool isFullscreen() const;
    // Desktop full screen on or off; sends "fullScreen" to the stage.
    void setFullscreen(bool fullscreen);
    void setTitle(const std::string& title);

    // Sends one SDL event to the stage (as the loop does for each event).
    void handleEvent(const SDL_Event& event);
    // "enterFrame" to the stage and every object on it that listens.
    void dispatchEnterFrame();
    // Draws the stage and shows the frame.
    void render();

    // Keeps a copy of each rendered frame (for screenshots); off by default.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }
    BitmapDataPtr lastFrame() const { return lastFrame_; }
    // Seconds of the last frame in the renderer (traversal, vertex data and
    // GL commands) and in presenting it (where a software GL finishes drawing).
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

    void createSdlWindow(bool opengl);
    void createStage();
    void updateScale();
    void present();
    void dispatchToPointerTarget(Event& event);
    void dispatchToStage(Event& event);
};

} // namespace platform
