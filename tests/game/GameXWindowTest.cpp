// The real program in a virtual X display, watched and driven from outside
// as a player's window system would: its window's size, its picture, a
// close from the window's frame and a click on "End Game".

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "support/Artefacts.h"
#include "support/ChildProcess.h"
#include "support/OffscreenGame.h"
#include "support/TempDir.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testing_support::ChildProcess;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A client of the virtual display, as a window manager or a test tool is.
class XClient {
public:
    explicit XClient(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~XClient() {
        if (display_) XCloseDisplay(display_);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool open() const { return display_ != nullptr; }

    // The mapped top-level window with the title; waits up to ms for it.
    Window findWindow(const std::string& title, int ms) {
        for (int waited = 0; waited <= ms; waited += 50) {
            if (Window w = findNow(title)) return w;
            sleepMs(50);
        }
        return 0;
    }

    XWindowAttributes attributes(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(display_, w, &a);
        return a;
    }

    // Where the window's top-left pixel lies on the screen.
    std::pair<int, int> origin(Window w) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // The window's pixels as the X server holds them.
    platform::BitmapDataPtr capture(Window w) {
        const XWindowAttributes a = attributes(w);
        XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                  AllPlanes, ZPixmap);
        if (!image) return nullptr;
        auto frame = platform::BitmapData::create(a.width, a.height, false, 0xFF000000);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                frame->setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return frame;
    }

    // What a window manager sends when the player clicks the frame's close.
    void close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }

    // The pointer's screen position.
    std::pair<int, int> pointer() {
        Window root = 0, child = 0;
        int x = 0, y = 0, inX = 0, inY = 0;
        unsigned int mask = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &inX, &inY, &mask);
        return {x, y};
    }

    bool canFakeInput() {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(display_, &event, &error, &major, &minor);
    }

    // A real press and release of the left button at a screen position.
    void click(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XFlush(display_);
        sleepMs(150);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XFlush(display_);
        sleepMs(150);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
    }

private:
    std::string titleOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        std::string title;
        if (XGetWindowProperty(display_, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        if (title.empty()) {
            char* name = nullptr;
            if (XFetchName(display_, w, &name) && name) {
                title = name;
                XFree(name);
            }
        }
        return title;
    }

    Window findNow(const std::string& title) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            if (attributes(children[i]).map_state == IsViewable && titleOf(children[i]) == title) found = children[i];
        }
        if (children) XFree(children);
        return found;
    }

    Display* display_;
};

// The program started in the display with a save folder of its own.
class ProgramInX {
public:
    // seed: an engine save from an earlier run lies there first, so the exit
    // has something to write.
    ProgramInX(const testing_support::XDisplay& x, const std::vector<std::string>& args, bool seed = false)
        : seeded_(seed && seedEngineSave(home_)),
          program_(testing_support::gameProgram(), args,
                   {{"DISPLAY", x.name()}, {"SDL_VIDEODRIVER", "x11"}, {"XDG_DATA_HOME", home_.str()}}) {}

    ChildProcess& process() { return program_; }
    fs::path savesFolder() const { return home_ / "Velmora" / "QuorletBrindory"; }
    fs::path engineSave() const { return enginePath(home_); }

    // Past the loading screen: the hub has read the saves' folder.
    bool waitForTheHub() {
        for (int i = 0; i < 300 && !fs::is_directory(savesFolder() / "quorlets"); ++i) {
            if (!program_.running()) return false;
            sleepMs(100);
        }
        // Its fade in.
        sleepMs(800);
        return fs::is_directory(savesFolder() / "quorlets");
    }

private:
    static fs::path enginePath(const testing_support::TempDir& home) {
        return home / "Velmora" / "QuorletBrindory.sol";
    }
    static bool seedEngineSave(const testing_support::TempDir& home) {
        auto record = kite::KtRecord::make();
        record->set("musicVolume", 0.5);
        record->set("probe", 7);
        fs::create_directories(enginePath(home).parent_path());
        std::ofstream(enginePath(home)) << kite::KtSolFormat::write(kite::KtDynamic(record));
        return true;
    }

    testing_support::TempDir home_;
    bool seeded_;
    ChildProcess program_;
};

ino_t inodeOf(const fs::path& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#define REQUIRE_X(x)                                                        \
    testing_support::XDisplay x;                                            \
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();

// Mean difference per channel of two frames of one size, over every pixel.
double meanDifference(const platform::BitmapData& a, const platform::BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST(GameXWindowTest, TheCommandLinesSizeOpensThatWindowWithTheCanvasScaledIntoIt) {
    REQUIRE_X(x);
    ProgramInX game(x, {"--width", "1600", "--height", "900"});
    XClient client(x.name());
    ASSERT_TRUE(client.open());
    const Window window = client.findWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game.process().err();
    const XWindowAttributes a = client.attributes(window);
    EXPECT_EQ(a.width, 1600);
    EXPECT_EQ(a.height, 900);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    const auto [left, top] = client.origin(window);
    platform::BitmapDataPtr shown = client.capture(window);
    ASSERT_TRUE(shown);
    testing_support::saveFrame(*shown, testing_support::artefactPath("program-1600x900-x11.png").string());

    // The same game offscreen in a window of that size, the mouse where the
    // display's pointer is (its middle), gives the same picture: the whole
    // 1920 x 1080 canvas scaled by 5/6, no bars.
    const auto [pointerX, pointerY] = client.pointer();
    harness::GameHarness::Options options;
    options.config["width"] = 1600;
    options.config["height"] = 900;
    harness::GameHarness offscreen(options);
    ASSERT_TRUE(offscreen.runUntilStarted());
    offscreen.step(30);
    offscreen.mouseMove((pointerX - left) * 1.2, (pointerY - top) * 1.2);
    offscreen.step(120);
    platform::BitmapDataPtr expected = offscreen.frame();
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), 1600);
    ASSERT_EQ(expected->height(), 900);
    testing_support::saveFrame(*expected, testing_support::artefactPath("program-1600x900-offscreen.png").string());
    EXPECT_LT(meanDifference(*shown, *expected), 6.0);
}

// The exit ends the process with the loop's code after the exit listeners
// have written the engine save (a new file renamed over the old one).
void expectEndedWithZeroAndSaved(ProgramInX& game, ino_t before) {
    ChildProcess& process = game.process();
    EXPECT_EQ(process.wait(20000), 0) << "signal " << process.signal() << "\n" << process.err();
    const ino_t after = inodeOf(game.engineSave());
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before) << "the engine save was not written at the exit";
    const std::string sol = readFile(game.engineSave());
    EXPECT_NE(sol.find("probe"), std::string::npos) << sol;
    EXPECT_NE(sol.find("musicVolume"), std::string::npos) << sol;
}

TEST(GameXWindowTest, ClosingTheWindowEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    auto game = std::make_unique<ProgramInX>(x, std::vector<std::string>{}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.open());
    const Window window = client.findWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game->process().err();
    ASSERT_TRUE(game->waitForTheHub()) << game->process().err();
    const ino_t before = inodeOf(game->engineSave());
    ASSERT_NE(before, 0u);
    client.close(window);
    expectEndedWithZeroAndSaved(*game, before);
}

// "End Game" clicked with the real pointer: where the harness finds the
// buttons in the same game, scaled into the 1280 x 720 window.
TEST(GameXWindowTest, EndGameEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    std::optional<harness::TextHit> menu, endGame;
    {
        harness::GameHarness offscreen;
        ASSERT_TRUE(offscreen.runUntilStarted());
        offscreen.step(60);
        menu = offscreen.findText("Menu");
        ASSERT_TRUE(menu);
        ASSERT_TRUE(offscreen.clickText("Menu"));
        offscreen.step(30);
        endGame = offscreen.findText("End Game");
        ASSERT_TRUE(endGame);
    }
    ProgramInX game(x, {}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.open());
    if (!client.canFakeInput()) GTEST_SKIP() << "the display has no XTEST extension";
    const Window window = client.findWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game.process().err();
    ASSERT_EQ(client.attributes(window).width, 1280);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    const auto [left, top] = client.origin(window);
    const double scale = 1280.0 / 1920.0;
    auto onScreen = [&, left = left, top = top](const harness::TextHit& hit) {
        return std::pair<int, int>{left + static_cast<int>(std::lround(hit.centerX() * scale)),
                                   top + static_cast<int>(std::lround(hit.centerY() * scale))};
    };
    const ino_t before = inodeOf(game.engineSave());
    ASSERT_NE(before, 0u);
    const auto [menuX, menuY] = onScreen(*menu);
    client.click(menuX, menuY);
    sleepMs(700);
    ASSERT_TRUE(game.process().running()) << "ended before End Game";
    const auto [endX, endY] = onScreen(*endGame);
    client.click(endX, endY);
    expectEndedWithZeroAndSaved(game, before);
}

}  // namespace
