#include "game/MenuSubState.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "support/Artefacts.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/ProcessReport.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using testing_support::XClient;
using testing_support::XDisplay;

namespace {

constexpr double kSystemGameWidth = 1920, kSystemGameHeight = 1080;

// Where a game point shows in a window of the given size: the canvas fitted
// in with its aspect ratio kept and centred, worked out from the window's
// size alone (not from what the engine believes).
struct SystemFit {
    double sx = 0, sy = 0, ox = 0, oy = 0;
    SystemFit(int width, int height) {
        const double ratio = kSystemGameWidth / kSystemGameHeight;
        double gw = 0, gh = 0;
        if (ratio > static_cast<double>(width) / height) {
            gw = width;
            gh = std::floor(gw / ratio);
        } else {
            gh = height;
            gw = std::floor(gh * ratio);
        }
        sx = gw / kSystemGameWidth;
        sy = gh / kSystemGameHeight;
        ox = std::ceil((width - gw) * 0.5);
        oy = std::ceil((height - gh) * 0.5);
    }
    int x(double gameX) const { return static_cast<int>(std::lround(ox + gameX * sx)); }
    int y(double gameY) const { return static_cast<int>(std::lround(oy + gameY * sy)); }
};

bool greenish(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > 150 && r < 120 && b < 120;
}
bool reddish(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 150 && g < 100 && b < 100;
}

void writeSystemPng(const platform::BitmapDataPtr& img, const std::string& name) {
    if (!img) return;
    const auto bytes = img->encode(img->rect());
    std::ofstream(testing_support::artefactPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How the player sees the game's window and reaches it: on a real X display
// through another client (the server's image of the window, events sent to
// it), offscreen through SDL (the frame drawn, events pushed at window points).
class Display {
public:
    virtual ~Display() = default;
    // The window's size as the window system has it.
    virtual bool size(int& width, int& height) = 0;
    virtual platform::BitmapDataPtr image() = 0;
    virtual void move(int x, int y) = 0;
    virtual void button(bool down, int x, int y) = 0;
    // What a window manager does with a request for full screen.
    virtual void grantFullScreen() {}
};

class X11Shown : public Display {
public:
    X11Shown(const std::string& name, harness::GameHarness& game, bool grants)
        : client_(name), game_(game), grants_(grants) {}
    bool connected() { return client_.connected() && window() != 0; }
    bool size(int& width, int& height) override {
        XClient::Geometry g;
        if (!client_.geometry(window(), g)) return false;
        width = g.width;
        height = g.height;
        return true;
    }
    platform::BitmapDataPtr image() override { return client_.image(window()); }
    void move(int x, int y) override { client_.move(window(), x, y); }
    void button(bool down, int x, int y) override {
        if (down) client_.press(window(), x, y);
        else client_.release(window(), x, y);
    }
    void grantFullScreen() override {
        if (grants_) client_.moveResize(window(), 0, 0, 1920, 1080);
    }

private:
    XClient client_;
    harness::GameHarness& game_;
    bool grants_;
    unsigned long window() { return XClient::windowOf(game_.window().sdlWindow()); }
};

class OffscreenShown : public Display {
public:
    explicit OffscreenShown(harness::GameHarness& game) : game_(game) {}
    bool size(int& width, int& height) override {
        SDL_GetWindowSize(game_.window().sdlWindow(), &width, &height);
        return width > 0 && height > 0;
    }
    platform::BitmapDataPtr image() override { return game_.frame(); }
    void move(int x, int y) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(game_.window().sdlWindow());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void button(bool down, int x, int y) override {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(game_.window().sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

private:
    harness::GameHarness& game_;
};

struct FullScreenCase {
    const char* name;
    const char* display;  // "x11" or "offscreen"
    bool grantedLater;    // x11: the other client grants the size after the request
    const char* renderer;
};

// The menu's full-screen toggle, in a window that a window system sizes: the
// whole canvas stays in view at the window's real size, and the buttons work
// where they are shown, whether full screen is refused (a display without a
// window manager), granted later, or granted at once (offscreen).
class FullScreenWindowTest : public ::testing::TestWithParam<FullScreenCase> {
protected:
    std::unique_ptr<XDisplay> x;
    std::unique_ptr<harness::GameHarness> game;
    std::unique_ptr<Display> shown;

    void SetUp() override {
        const FullScreenCase& c = GetParam();
        if (std::string(c.display) == "x11") {
            x = std::make_unique<XDisplay>();
            if (!x->available()) GTEST_SKIP() << x->whyUnavailable();
            x->use();
        }
        harness::GameHarness::Options options;
        options.renderer = c.renderer;
        game = std::make_unique<harness::GameHarness>(options);
        if (x) {
            auto s = std::make_unique<X11Shown>(x->name(), *game, c.grantedLater);
            ASSERT_TRUE(s->connected());
            shown = std::move(s);
        } else {
            shown = std::make_unique<OffscreenShown>(*game);
        }
        ASSERT_TRUE(game->runUntilStarted());
        ASSERT_TRUE(game->runUntilText("Menu"));
        game->step(30);  // past the hub's fade-in
    }

    void TearDown() override {
        shown.reset();
        game.reset();
        x.reset();
    }

    // Frames with a short pause between them: the X server answers meanwhile.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->step();
            if (x) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::shared_ptr<kite::KtState> top() {
        std::shared_ptr<kite::KtState> s = game->state();
        while (s && s->subState) s = s->subState;
        return s;
    }
    std::shared_ptr<ui::Button> button(const std::string& label) {
        auto s = top();
        if (!s) return nullptr;
        for (const auto& m : s->members)
            if (auto b = std::dynamic_pointer_cast<ui::Button>(m); b && b->get_text() == label) return b;
        return nullptr;
    }

    SystemFit fit() {
        int w = 0, h = 0;
        shown->size(w, h);
        return SystemFit(w, h);
    }

    // A click from outside at the point of the window where the button shows.
    void clickShown(const std::string& label) {
        auto b = button(label);
        ASSERT_TRUE(b) << label;
        const SystemFit f = fit();
        const int px = f.x(b->get_x() + b->get_width() / 2), py = f.y(b->get_y() + b->get_height() / 2);
        shown->move(px, py);
        frames(3);
        shown->button(true, px, py);
        frames(3);
        shown->button(false, px, py);
        frames(3);
    }

    // The button's body shows in the window where the fit puts it (a point
    // off its label, near its left end).
    bool buttonShown(const std::string& label, bool (*colour)(std::uint32_t)) {
        auto b = button(label);
        if (!b) return false;
        const SystemFit f = fit();
        platform::BitmapDataPtr img = shown->image();
        const int px = f.x(b->get_x() + b->get_width() * 0.1), py = f.y(b->get_y() + b->get_height() / 2);
        return img && px >= 0 && py >= 0 && px < img->width() && py < img->height() && colour(img->getPixel32(px, py));
    }

    // The stage has the window's size in pixels.
    bool stageFollowsTheWindow() {
        int w = 0, h = 0;
        if (!shown->size(w, h)) return false;
        const platform::Stage& stage = *game->window().stage();
        return stage.stageWidth() == w && stage.stageHeight() == h;
    }

    std::string describe() {
        int w = 0, h = 0;
        shown->size(w, h);
        const platform::Stage& stage = *game->window().stage();
        return std::string("window ") + std::to_string(w) + "x" + std::to_string(h) + ", stage " +
               std::to_string(stage.stageWidth()) + "x" + std::to_string(stage.stageHeight());
    }

    // At least `cap` frames; on a real X display also until a deadline, as
    // the server's answers take wall-clock time (generous: a window that
    // does not follow never does).
    bool until(const std::function<bool()>& done, int cap = 120) {
        const auto deadline = testing_support::deadlineIn(std::chrono::milliseconds(testing_support::kGenerousMs));
        for (int i = 0; i < cap || (x && std::chrono::steady_clock::now() < deadline); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    std::string artefact(const std::string& what) {
        const FullScreenCase& c = GetParam();
        return std::string("fullscreen-") + c.name + "-" + what + ".png";
    }
};

TEST_P(FullScreenWindowTest, TheWholeCanvasShowsAndTheMenuWorksWhereItIsShown) {
    clickShown("Menu");
    ASSERT_TRUE(until([this] { return button("Fullscreen") != nullptr; }));
    clickShown("Fullscreen");
    ASSERT_TRUE(until([this] { return button("Windowed") != nullptr; }));
    EXPECT_TRUE(kite::KtG::get_fullscreen());
    shown->grantFullScreen();

    EXPECT_TRUE(until([this] { return stageFollowsTheWindow(); })) << describe();
    EXPECT_TRUE(until([this] { return buttonShown("Close", greenish) && buttonShown("End Game", reddish); }))
        << describe();
    writeSystemPng(shown->image(), artefact("menu"));

    clickShown("Close");
    EXPECT_TRUE(until([this] { return button("Close") == nullptr; })) << "the menu stays open; " << describe();
    // The hub's "Menu" at the window's top left, in full light again.
    EXPECT_TRUE(until([this] { return buttonShown("Menu", greenish); })) << describe();
    {
        // Where the window's shape differs from the canvas's, bars of the
        // stage's white lie beside it.
        const SystemFit f = fit();
        platform::BitmapDataPtr img = shown->image();
        ASSERT_TRUE(img);
        if (f.oy > 1) {
            EXPECT_EQ(img->getPixel32(img->width() / 2, static_cast<int>(f.oy / 2)), 0xFFFFFFFFu);
        }
        if (f.ox > 1) {
            EXPECT_EQ(img->getPixel32(static_cast<int>(f.ox / 2), img->height() / 2), 0xFFFFFFFFu);
        }
        writeSystemPng(img, artefact("hub"));
    }

    clickShown("Menu");
    ASSERT_TRUE(until([this] { return button("Windowed") != nullptr; }));
    clickShown("Windowed");
    EXPECT_TRUE(until([this] { return button("Fullscreen") != nullptr; }));
    EXPECT_FALSE(kite::KtG::get_fullscreen());
    EXPECT_TRUE(until([this] {
        int w = 0, h = 0;
        return shown->size(w, h) && w == 1280 && h == 720 && stageFollowsTheWindow();
    })) << describe();
    EXPECT_TRUE(until([this] { return buttonShown("Close", greenish) && buttonShown("End Game", reddish); }))
        << describe();
    writeSystemPng(shown->image(), artefact("windowed"));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FullScreenWindowTest,
    ::testing::Values(FullScreenCase{"X11NotGrantedOpenGL", "x11", false, "opengl"},
                      FullScreenCase{"X11NotGrantedSoftware", "x11", false, "software"},
                      FullScreenCase{"X11GrantedLaterOpenGL", "x11", true, "opengl"},
                      FullScreenCase{"X11GrantedLaterSoftware", "x11", true, "software"},
                      FullScreenCase{"OffscreenGrantedAtOnceOpenGL", "offscreen", false, "opengl"},
                      FullScreenCase{"OffscreenGrantedAtOnceSoftware", "offscreen", false, "software"}),
    [](const ::testing::TestParamInfo<FullScreenCase>& info) { return std::string(info.param.name); });

// ---- The program itself, when its window goes away from outside ----

struct LostWindowCase {
    const char* name;
    const char* renderer;
    void (XClient::*act)(unsigned long);
    // 0, or -1: a nonzero code below 128 with an error line (with the
    // connection gone, the process cannot go on to its normal end).
    int code;
};

// The real program on a virtual X display, in a process of its own (a crash
// must not take the test with it), over a save folder of its own with an
// engine save in place. Another client then closes, destroys or cuts off its
// window: the game ends as a close ends it, with the engine save written,
// and never crashes.
class LostWindowTest : public ::testing::TestWithParam<LostWindowCase> {};

TEST_P(LostWindowTest, TheGameEndsAsAClosedWindowEndsItWithTheEngineSaveWritten) {
    XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    testing_support::TempDir root;
    const fs::path data = root / "data";
    const fs::path engineSave = data / "Velmora" / "QuorletBrindory.sol";
    const std::string saved = "oy4:mutefy6:volumed0.7y11:musicVolumed0.25g";
    fs::create_directories(engineSave.parent_path());
    std::ofstream(engineSave) << saved;
    testing_support::ChildProcess game(testing_support::gameProgram(), {},
                                       {{"DISPLAY", x.name()},
                                        {"SDL_VIDEODRIVER", "x11"},
                                        {"SDL_AUDIODRIVER", "dummy"},
                                        {"QUORLET_NO_MESSAGE_BOX", "1"},
                                        {"QUORLET_RENDERER", GetParam().renderer},
                                        {"XDG_DATA_HOME", data.string()}});
    ASSERT_TRUE(game.started());

    XClient other(x.name());
    ASSERT_TRUE(other.connected());
    // Into the hub: it has read the saves' folder once that folder exists.
    const fs::path quorlets = data / "Velmora" / "QuorletBrindory" / "quorlets";
    unsigned long window = 0;
    testing_support::waitUntil(
        [&] {
            if (!window) window = other.findWindow("Quorlet Brindory");
            return (window && fs::is_directory(quorlets)) || !game.running();
        },
        std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(50));
    ASSERT_TRUE(game.running()) << "the game ended before its window was touched: " << game.err();
    ASSERT_NE(window, 0u) << "no window: " << game.err() << testing_support::processReport(game.pid(), x.name());
    ASSERT_TRUE(fs::is_directory(quorlets));
    // Its fade in.
    testing_support::sleepScaled(std::chrono::milliseconds(500));
    // The window as other programs find it now.
    window = other.findWindow("Quorlet Brindory");
    ASSERT_NE(window, 0u);
    struct stat before {};
    ASSERT_EQ(::stat(engineSave.c_str(), &before), 0);

    (other.*GetParam().act)(window);
    // A game that goes on without its window goes on for ever.
    const int code = game.wait(testing_support::kGenerousMs);
    const std::string& err = game.err();
    ASSERT_EQ(game.signal(), 0) << "ended by signal " << game.signal() << ": " << err;
    ASSERT_GE(code, 0) << "the game goes on without its window";
    if (GetParam().code == 0) {
        EXPECT_EQ(code, 0) << err;
    } else {
        EXPECT_GT(code, 0) << err;
        EXPECT_LT(code, 128) << err;
        EXPECT_NE(err.find("Error: "), std::string::npos) << "no error line for exit code " << code;
    }
    struct stat after {};
    ASSERT_EQ(::stat(engineSave.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the engine save was not written at the end";
    EXPECT_EQ(testing_support::fileText(engineSave), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LostWindowTest,
    ::testing::Values(LostWindowCase{"CloseRequestOpenGL", "opengl", &XClient::requestClose, 0},
                      LostWindowCase{"CloseRequestSoftware", "software", &XClient::requestClose, 0},
                      LostWindowCase{"DestroyedOpenGL", "opengl", &XClient::destroy, 0},
                      LostWindowCase{"DestroyedSoftware", "software", &XClient::destroy, 0},
                      LostWindowCase{"ClientKilledOpenGL", "opengl", &XClient::killClient, -1},
                      LostWindowCase{"ClientKilledSoftware", "software", &XClient::killClient, -1}),
    [](const ::testing::TestParamInfo<LostWindowCase>& info) { return std::string(info.param.name); });

} // namespace
