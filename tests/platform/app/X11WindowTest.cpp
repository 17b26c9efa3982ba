#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing_support::XClient;
using testing_support::XDisplay;

namespace {

constexpr std::uint32_t kGreen = 0x00CC00, kRed = 0xDD0000;

// A window of the platform on a virtual X display with no window manager,
// and another X client beside it. A green square marks the stage's top-left
// corner and a red one its bottom-right corner, laid out on every "resize":
// both show in the window exactly when the stage has the window's size.
class X11WindowTest : public ::testing::TestWithParam<std::string> {
protected:
    XDisplay x;
    std::unique_ptr<Application> app;
    Window* window = nullptr;
    std::unique_ptr<XClient> other;
    std::shared_ptr<Shape> corners;

    void SetUp() override {
        if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
        x.use();
        app = std::make_unique<Application>();
        WindowAttributes a;
        a.title = "x11 window test";
        a.context.type = GetParam();
        window = &app->createWindow(a);
        ASSERT_EQ(window->contextType(), GetParam());
        other = std::make_unique<XClient>(x.name());
        ASSERT_TRUE(other->connected());
        ASSERT_NE(id(), 0u);
        corners = std::make_shared<Shape>();
        window->root()->addChild(corners);
        window->stage()->addEventListener(Event::RESIZE, [this](Event&) { drawCorners(); });
        drawCorners();
        ASSERT_TRUE(until([this] { return shows(1280, 720); }));
    }

    void TearDown() override {
        other.reset();
        app.reset();
    }

    // Asked each time: the window must stay the one other programs know.
    unsigned long id() { return XClient::windowOf(window->sdlWindow()); }

    void drawCorners() {
        const int w = window->stage()->stageWidth(), h = window->stage()->stageHeight();
        Graphics& g = corners->graphics();
        g.clear();
        g.beginFill(kGreen);
        g.drawRect(0, 0, 20, 20);
        g.endFill();
        g.beginFill(kRed);
        g.drawRect(w - 20, h - 20, 20, 20);
        g.endFill();
    }

    // Runs frames until done() holds (the X server answers between them);
    // a window that never follows would wait for ever, so the wait is
    // generous.
    bool until(const std::function<bool()>& done) {
        return testing_support::waitUntil(
            [&] {
                app->runFrames(1);
                return done();
            },
            std::chrono::milliseconds(testing_support::kGenerousMs));
    }

    // The window is w x h on the server, the stage is too, and the window
    // shows both corners of the stage.
    bool shows(int w, int h) {
        XClient::Geometry g;
        if (!other->geometry(id(), g) || g.width != w || g.height != h) return false;
        if (window->stage()->stageWidth() != w || window->stage()->stageHeight() != h) return false;
        BitmapDataPtr img = other->image(id());
        return img && testing_support::nearRgb(img->getPixel32(5, 5), kGreen, 8) && testing_support::nearRgb(img->getPixel32(w - 5, h - 5), kRed, 8);
    }

    void keep(const std::string& name) {
        if (BitmapDataPtr img = other->image(id())) {
            const auto bytes = img->encode(img->rect());
            std::ofstream(testing_support::artefactPath(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }

    std::string describe() {
        XClient::Geometry g;
        other->geometry(id(), g);
        return "window " + std::to_string(g.width) + "x" + std::to_string(g.height) + ", stage " +
               std::to_string(window->stage()->stageWidth()) + "x" + std::to_string(window->stage()->stageHeight());
    }
};

// No window manager grants full screen: SDL reports the screen's size all the
// same, while the window keeps its own; the stage keeps the window's.
TEST_P(X11WindowTest, FullScreenThatIsNotGrantedLeavesTheStageAtTheWindowsSize) {
    window->setFullscreen(true);
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_TRUE(until([this] { return shows(1280, 720); })) << describe();
    keep("x11-window-" + GetParam() + "-fullscreen-not-granted.png");
    window->setFullscreen(false);
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(until([this] { return shows(1280, 720); })) << describe();
}

// Full screen granted late (here the other client plays the window manager)
// is followed even though SDL reports nothing; leaving it gives the window
// its size back.
TEST_P(X11WindowTest, FullScreenGrantedLaterIsFollowedAndWindowedGivesTheSizeBack) {
    window->setFullscreen(true);
    app->runFrames(3);
    other->moveResize(id(), 0, 0, 1920, 1080);
    EXPECT_TRUE(until([this] { return shows(1920, 1080); })) << describe();
    keep("x11-window-" + GetParam() + "-fullscreen-granted.png");
    window->setFullscreen(false);
    EXPECT_TRUE(until([this] { return shows(1280, 720); })) << describe();
    keep("x11-window-" + GetParam() + "-windowed-again.png");
}

// Another program destroys the window: the loop ends as on a close request,
// with code 0 and the exit listeners run once, and nothing is drawn into the
// lost window.
TEST_P(X11WindowTest, AWindowDestroyedByAnotherProgramEndsTheLoopAsACloseDoes) {
    std::vector<int> exits;
    app->onExit.add([&](int code) { exits.push_back(code); });
    other->destroy(id());
    const auto frames = window->presentedFrames();
    testing_support::waitUntil(
        [&] {
            if (!app->exited()) app->runFrames(1);
            return app->exited();
        },
        std::chrono::milliseconds(testing_support::kGenerousMs));
    EXPECT_TRUE(app->exited());
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(window->lost());
    EXPECT_LE(window->presentedFrames(), frames + 1);
    EXPECT_FALSE(app->step());
}

INSTANTIATE_TEST_SUITE_P(Renderers, X11WindowTest, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
