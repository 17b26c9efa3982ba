#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class StageScaleMode { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };
enum class StageAlign { BOTTOM = 0, BOTTOM_LEFT = 1, BOTTOM_RIGHT = 2, LEFT = 3, RIGHT = 4, TOP = 5,
                        TOP_LEFT = 6, TOP_RIGHT = 7 };
enum class StageDisplayState { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

// The render context the stage is shown through.
struct RenderContextInfo {
    // "opengl" for the GL renderer, "software" for the CPU one.
    std::string type = "opengl";
};

// What the display side knows of the window that shows the stage.
class StageWindow {
public:
    const RenderContextInfo& context() const { return context_; }
    void setContextType(std::string type) { context_.type = std::move(type); }

private:
    RenderContextInfo context_;
};

// The root of the display list. The app layer sets its size, the last mouse
// position and the display-state hook, and dispatches input events on it.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width = 0, int height = 0);
    static std::shared_ptr<Stage> create(int width = 0, int height = 0) {
        return std::make_shared<Stage>(width, height);
    }

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    // A size with a zero or negative side is ignored: the last good one stays.
    void setStageSize(int width, int height);

    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
    StageAlign align() const { return align_; }
    void setAlign(StageAlign a) { align_ = a; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    // Background colour, 0xRRGGBB.
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

    StageDisplayState displayState() const { return displayState_; }
    // Calls the display-state hook (the window going full screen), then keeps the state.
    void setDisplayState(StageDisplayState state);
    // The app layer's hook; it may throw to refuse (the state then stays).
    void setDisplayStateHandler(std::function<void(StageDisplayState)> handler) {
        displayStateHandler_ = std::move(handler);
    }

    StageWindow& window() { return window_; }
    const StageWindow& window() const { return window_; }

    // Focused object (may be null); not owned.
    InteractiveObject* focus() const;
    void setFocus(InteractiveObject* object);

    // Last mouse position in stage pixels, kept by the app layer.
    Point mousePosition() const { return mouse_; }
    void setMousePosition(double x, double y) { mouse_ = {x, y}; }

    // The object a mouse event at the point goes to: the stage when nothing else takes it.
    InteractiveObject* hitTestInteractive(const Point& global) override;

    // Uncaught errors. While the switch is on, code that runs the program's
    // own work (the document's start) hands its errors to handleError instead
    // of letting them go on to the process entry. Off by default.
    bool uncaughtErrorEventsEnabled() const { return uncaughtErrorEventsEnabled_; }
    void setUncaughtErrorEventsEnabled(bool enabled) { uncaughtErrorEventsEnabled_ = enabled; }
    // Where "uncaughtError" events (UncaughtErrorEvent) are sent.
    EventDispatcher& uncaughtErrorEvents() { return uncaughtErrorEvents_; }
    // Sends the error as a cancelable "uncaughtError" event; unless a listener
    // prevents its default, the error is thrown on.
    void handleError(std::exception_ptr error);

private:
    int stageWidth_ = 0, stageHeight_ = 0;
    StageScaleMode scaleMode_ = StageScaleMode::NO_SCALE;
    StageAlign align_ = StageAlign::TOP_LEFT;
    double frameRate_ = 60;
    std::uint32_t color_ = 0xFFFFFF;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    std::function<void(StageDisplayState)> displayStateHandler_;
    StageWindow window_;
    std::weak_ptr<DisplayObject> focus_;
    Point mouse_;
    bool uncaughtErrorEventsEnabled_ = false;
    EventDispatcher uncaughtErrorEvents_;
};

using StagePtr = std::shared_ptr<Stage>;

} // namespace platform
