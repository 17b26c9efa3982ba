// The real program in a virtual X display run by a window manager (openbox),
// driven from another X client as a player's desktop would: full screen and
// back, the window destroyed afterwards, the pointer across the switches,
// and the end signals.

#include "harness/GameHarness.h"
#include "platform/display/BitmapData.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/ProcessReport.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::XClient;
using testing_support::XDisplay;

namespace {

constexpr double kGameWidth = 1920, kGameHeight = 1080;
// The engine save's text as the game writes it back unchanged.
const std::string kEngineSave = "oy4:mutefy6:volumed0.7y11:musicVolumed0.25g";

void pause(int baseMs) { testing_support::sleepScaled(std::chrono::milliseconds(baseMs)); }

// The steps before the one a test checks, and the checks for a hang (a
// window never sized, a game that never ends), wait this long.
constexpr int kGenerousMs = testing_support::kGenerousMs;

bool until(const std::function<bool()>& done, int baseMs) {
    return testing_support::waitUntil(done, std::chrono::milliseconds(baseMs), std::chrono::milliseconds(20));
}

// Counts the engine save's writes from now on: each is a new file renamed
// over the old one.
class SaveWrites {
public:
    explicit SaveWrites(const fs::path& file) : name_(file.filename().string()) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveWrites(const SaveWrites&) = delete;
    SaveWrites& operator=(const SaveWrites&) = delete;
    int count() {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && name_ == e->name) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

// Keeps a stopped process going again at the end, whatever the test did.
struct Resume {
    pid_t pid;
    ~Resume() { ::kill(pid, SIGCONT); }
};

// Where a game point shows in a window of the given size: the canvas fitted
// in with its aspect ratio kept and centred.
struct Fit {
    double scale = 1, ox = 0, oy = 0;
    Fit(int width, int height) {
        scale = std::min(width / kGameWidth, height / kGameHeight);
        ox = std::ceil((width - std::floor(kGameWidth * scale)) * 0.5);
        oy = std::ceil((height - std::floor(kGameHeight * scale)) * 0.5);
    }
    int x(double gameX) const { return static_cast<int>(std::lround(ox + gameX * scale)); }
    int y(double gameY) const { return static_cast<int>(std::lround(oy + gameY * scale)); }
};

// The mean colour of a box of a picture (pixel coordinates, clipped to it).
std::array<double, 3> meanColour(const platform::BitmapData& image, double x0, double y0, double x1, double y1) {
    const int left = std::max(0, static_cast<int>(std::floor(x0))), top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(y1)));
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++n) {
            const std::uint32_t p = image.getPixel32(x, y);
            for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFF;
        }
    for (double& v : sum) v = n > 0 ? v / n : -1000;
    return sum;
}

// The hub's "Menu" and the menu's buttons, as the same game shows them
// offscreen (game coordinates), and its pictures with the menu closed (the
// hub faded in) and open.
struct Places {
    harness::TextHit menu, fullScreen, close, settings, settingsClose;
    platform::BitmapDataPtr hub, menuOpen, settingsSet;
};

// Points on the Settings' sliders, which set the Sound to a half and the
// Music to the full volume, and the boxes that their handles then cover.
constexpr double kSoundRow = 270 + 18 + 25, kMusicRow = 540 + 18 + 25;
const harness::TextHit kSoundHalf{"", 942, kSoundRow, 0, 0}, kMusicFull{"", 1826, kMusicRow, 0, 0};
// The middle of each handle, padded (GameUnderOpenbox::shows) to the handle.
const harness::TextHit kSoundHandle{"", 942 + 12.5, kSoundRow - 12.5, 25, 25},
    kMusicHandle{"", 1777 + 12.5, kMusicRow - 12.5, 25, 25};

const Places& places() {
    static const std::optional<Places> found = []() -> std::optional<Places> {
        harness::GameHarness offscreen;
        if (!offscreen.runUntilStarted() || !offscreen.runUntilText("Menu")) return std::nullopt;
        offscreen.step(60);
        Places p;
        auto menu = offscreen.findText("Menu");
        if (!menu || !offscreen.clickText("Menu")) return std::nullopt;
        offscreen.step(30);
        auto fullScreen = offscreen.findText("Fullscreen");
        auto close = offscreen.findText("Close");
        if (!fullScreen || !close) return std::nullopt;
        p.menu = *menu;
        p.fullScreen = *fullScreen;
        p.close = *close;
        offscreen.step(30);
        p.menuOpen = offscreen.frame();
        if (!offscreen.clickText("Close")) return std::nullopt;
        offscreen.step(60);
        p.hub = offscreen.frame();
        if (!p.hub || !p.menuOpen) return std::nullopt;
        // The Settings over the menu, both sliders set.
        if (!offscreen.clickText("Menu")) return std::nullopt;
        offscreen.step(30);
        auto settings = offscreen.findText("Settings");
        if (!settings || !offscreen.clickText("Settings")) return std::nullopt;
        p.settings = *settings;
        offscreen.step(30);
        // The Settings' own "Close", at the bottom (the menu's is under it).
        for (const auto& t : offscreen.texts())
            if (t.text == "Close" && t.y > kGameHeight * 0.75) p.settingsClose = t;
        if (p.settingsClose.text.empty()) return std::nullopt;
        for (const auto& at : {kSoundHalf, kMusicFull}) {
            offscreen.mouseMove(at.x, at.y);
            offscreen.click(at.x, at.y);
        }
        offscreen.step(30);
        p.settingsSet = offscreen.frame();
        if (!p.settingsSet) return std::nullopt;
        return p;
    }();
    if (!found) ADD_FAILURE() << "the menu's buttons were not found offscreen";
    static const Places none;
    return found ? *found : none;
}

// The program in its own process on a display that openbox manages, over a
// save folder of its own with an engine save in place.
class GameUnderOpenbox : public ::testing::Test {
protected:
    std::unique_ptr<XDisplay> x;
    testing_support::TempDir root;
    fs::path engineSave;
    std::unique_ptr<ChildProcess> game;
    std::unique_ptr<XClient> other;
    unsigned long window = 0;
    ino_t seeded = 0;

    void start(const std::string& renderer) {
        (void)places();
        x = std::make_unique<XDisplay>(XDisplay::WithWindowManager);
        if (!x->available()) GTEST_SKIP() << x->whyUnavailable();
        const fs::path data = root / "data";
        engineSave = data / "Velmora" / "QuorletBrindory.sol";
        fs::create_directories(engineSave.parent_path());
        std::ofstream(engineSave) << kEngineSave;
        seeded = testing_support::inodeOf(engineSave);
        game = std::make_unique<ChildProcess>(testing_support::gameProgram(), std::vector<std::string>{},
                                              std::map<std::string, std::optional<std::string>>{
                                                  {"DISPLAY", x->name()},
                                                  {"SDL_VIDEODRIVER", "x11"},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"QUORLET_NO_MESSAGE_BOX", "1"},
                                                  {"QUORLET_RENDERER", renderer},
                                                  {"XDG_DATA_HOME", data.string()}});
        ASSERT_TRUE(game->started());
        other = std::make_unique<XClient>(x->name());
        ASSERT_TRUE(other->connected());
        if (!other->canMovePointer()) GTEST_SKIP() << "the display has no XTEST extension";
        // Into the hub: it has read the saves' folder once that folder exists.
        const fs::path quorlets = data / "Velmora" / "QuorletBrindory" / "quorlets";
        ASSERT_TRUE(until([&] { return fs::is_directory(quorlets) || !game->running(); }, kGenerousMs))
            << "no hub: " << game->err();
        ASSERT_TRUE(game->running()) << "the game ended in its start: " << game->err();
        // The window as other programs find it, past the hub's fade-in.
        ASSERT_TRUE(until([&] { return (window = other->findWindow("Quorlet Brindory")) != 0; }, kGenerousMs))
            << "no window: " << game->err() << testing_support::processReport(game->pid(), x->name());
        ASSERT_TRUE(until([&] { return hasSize(1280, 720); }, kGenerousMs)) << describe();
        ASSERT_TRUE(shows(places().menu, *places().hub)) << "no hub: " << describe() << "\n" << game->err();
    }

    void TearDown() override {
        other.reset();
        game.reset();
        x.reset();
    }

public:
    // The window manager's close button.
    void closeWindow() { other->requestClose(window); }
    pid_t pid() const { return game->pid(); }

protected:

    bool hasSize(int width, int height) {
        XClient::Geometry g;
        return other->geometry(window, g) && g.width == width && g.height == height;
    }

    std::string describe() {
        XClient::Geometry g;
        other->geometry(window, g);
        const auto [px, py] = other->pointer();
        return "window " + std::to_string(g.width) + "x" + std::to_string(g.height) + ", pointer at (" +
               std::to_string(px) + ", " + std::to_string(py) + ")";
    }

    // The window shows the text's box (and half its height around it) as the
    // offscreen picture does, in whatever size the window has now: the game
    // has drawn that screen at that size. Looked at until it does, however
    // long the program takes.
    bool shows(const harness::TextHit& hit, const platform::BitmapData& offscreen, int baseMs = kGenerousMs) {
        const double pad = hit.height / 2;
        const double gx0 = hit.x - pad, gy0 = hit.y - pad, gx1 = hit.x + hit.width + pad, gy1 = hit.y + hit.height + pad;
        const double r = offscreen.width() / kGameWidth;
        const auto expected = meanColour(offscreen, gx0 * r, gy0 * r, gx1 * r, gy1 * r);
        return until(
            [&] {
                XClient::Geometry g;
                if (!other->geometry(window, g)) return false;
                platform::BitmapDataPtr image = other->image(window);
                if (!image || image->width() != g.width || image->height() != g.height) return false;
                const Fit f(g.width, g.height);
                const auto seen = meanColour(*image, f.ox + gx0 * f.scale, f.oy + gy0 * f.scale,
                                             f.ox + gx1 * f.scale, f.oy + gy1 * f.scale);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(seen[c] - expected[c]) > kSameColour) return false;
                return true;
            },
            baseMs);
    }
    static constexpr double kSameColour = 6.0;

    // The real pointer moved onto the button as the window shows it now and
    // clicked there, as a hand does; where on the screen that was.
    std::pair<int, int> click(const harness::TextHit& hit) {
        XClient::Geometry g;
        other->geometry(window, g);
        const Fit f(g.width, g.height);
        const int wx = f.x(hit.centerX()), wy = f.y(hit.centerY());
        const auto onScreen = other->screenPoint(window, wx, wy);
        other->pointerClick(window, wx, wy);
        return onScreen;
    }

    // Menu, Fullscreen, then Windowed, and the menu closed again. Each click
    // waits for the window to show what it clicks on, and each switch for
    // the window manager to have sized the window and the game to have drawn
    // the menu in it.
    void fullScreenRoundTrip() {
        const Places& at = places();
        click(at.menu);
        ASSERT_TRUE(shows(at.fullScreen, *at.menuOpen)) << "no menu: " << describe();
        click(at.fullScreen);
        ASSERT_TRUE(until([&] { return hasSize(1920, 1080); }, kGenerousMs)) << "full screen: " << describe();
        ASSERT_TRUE(shows(at.close, *at.menuOpen)) << "full screen: " << describe();
        click(at.fullScreen);  // now "Windowed", in the same place of the picture
        ASSERT_TRUE(until([&] { return hasSize(1280, 720); }, kGenerousMs)) << "windowed: " << describe();
        ASSERT_TRUE(shows(at.close, *at.menuOpen)) << "windowed: " << describe();
        click(at.close);
        ASSERT_TRUE(shows(at.fullScreen, *at.hub)) << "the menu stays open: " << describe();
        ASSERT_TRUE(game->running()) << game->err();
    }

    // The end a close gives: code 0, the engine save written at the end (a
    // new file renamed over the old) with its content. An end that hangs
    // hangs for ever, so the wait is generous; whether the bound on the end
    // did its work (or had none to do) each test reads from what the game
    // said.
    void expectEndedAsACloseEnds() {
        const int code = game->wait(kGenerousMs);
        ASSERT_EQ(game->signal(), 0) << "ended by signal " << game->signal() << " (or killed at the deadline): "
                                     << game->err();
        EXPECT_EQ(code, 0) << game->err();
        EXPECT_NE(testing_support::inodeOf(engineSave), seeded) << "the engine save was not written at the end";
        EXPECT_EQ(testing_support::fileText(engineSave), kEngineSave);
    }
};

class WindowManagerTest : public GameUnderOpenbox, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(WindowManagerTest, AWindowDestroyedAfterFullScreenAndBackEndsTheGameAsACloseDoes) {
    fullScreenRoundTrip();
    other->destroy(window);
    EXPECT_TRUE(game->waitForOutput("The game's window was destroyed by another program")) << game->err();
    expectEndedAsACloseEnds();
    // It ended by itself, not through the bound on its end.
    EXPECT_EQ(game->err().find("waited too long"), std::string::npos) << game->err();
}

// The pointer stays where the player left it on the screen while the window
// goes full screen and back under it.
TEST_P(WindowManagerTest, FullScreenAndWindowedLeaveThePointerWhereItIs) {
    const Places& at = places();
    click(at.menu);
    ASSERT_TRUE(shows(at.fullScreen, *at.menuOpen)) << "no menu: " << describe();
    const auto onFullScreen = click(at.fullScreen);
    // The switch is over once the game has drawn the menu at the new size.
    ASSERT_TRUE(until([&] { return hasSize(1920, 1080); }, kGenerousMs)) << "full screen: " << describe();
    ASSERT_TRUE(shows(at.close, *at.menuOpen)) << "full screen: " << describe();
    EXPECT_EQ(other->pointer(), onFullScreen) << "after full screen: " << describe();
    const auto onWindowed = click(at.fullScreen);
    ASSERT_TRUE(until([&] { return hasSize(1280, 720); }, kGenerousMs)) << "windowed: " << describe();
    ASSERT_TRUE(shows(at.close, *at.menuOpen)) << "windowed: " << describe();
    EXPECT_EQ(other->pointer(), onWindowed) << "after windowed: " << describe();
    // And the game takes the pointer where it is: the menu closes under it.
    click(at.close);
    EXPECT_TRUE(shows(at.fullScreen, *at.hub)) << "the menu stays open: " << describe();
    ASSERT_TRUE(game->running());
}

struct SignalCase {
    const char* name;
    int signal;
    const char* renderer;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndSignalTest : public GameUnderOpenbox, public ::testing::WithParamInterface<SignalCase> {
protected:
    void SetUp() override { start(GetParam().renderer); }
};

// SIGTERM and SIGINT in play end the game as a close does.
TEST_P(EndSignalTest, InPlayEndsTheGameAsACloseDoes) {
    SaveWrites writes(engineSave);
    ASSERT_EQ(::kill(game->pid(), GetParam().signal), 0);
    expectEndedAsACloseEnds();
    EXPECT_EQ(writes.count(), 1) << "the engine save is written once";
    EXPECT_EQ(game->err().find("waited too long"), std::string::npos) << game->err();
}

// The window is closed, and the game's shutdown meets an X server that has
// stopped answering; SIGTERM comes while it waits (were the close not read
// before the server stopped, the game waits in play instead). Either way it
// ends as a close does, within the bound, the engine save written once.
TEST_P(EndSignalTest, WhileTheShutdownWaitsForAStoppedServerEndsTheGameAsACloseDoes) {
    SaveWrites writes(engineSave);
    Resume server{x->serverPid()};
    Resume program{game->pid()};
    // The close reaches the game's connection while the game stands still,
    // and the server stops before the game reads it.
    ASSERT_EQ(::kill(game->pid(), SIGSTOP), 0);
    other->requestClose(window);
    pause(300);
    ASSERT_EQ(::kill(x->serverPid(), SIGSTOP), 0);
    ASSERT_EQ(::kill(game->pid(), SIGCONT), 0);
    const bool inShutdown = until([&] { return writes.count() > 0; }, 1500);
    ASSERT_TRUE(game->running()) << "ended with the server stopped, before the signal: " << game->err();
    ASSERT_EQ(::kill(game->pid(), GetParam().signal), 0);
    // With the server stopped only the program's bound on its end ends the
    // wait (after its wall-clock time) by cutting the connection, so an end
    // at all shows it did its work; then the game does the end's own work.
    expectEndedAsACloseEnds();
    EXPECT_EQ(writes.count(), 1) << "the engine save is written once";
    EXPECT_NE(game->err().find("waited too long for the X server; the connection is closed"), std::string::npos)
        << game->err();
    EXPECT_EQ(game->err().find("the game ends now"), std::string::npos) << game->err();
    std::printf("the signal came %s\n", inShutdown ? "during the shutdown" : "in play");
}

struct SettingsEndCase {
    const char* name;
    std::function<void(GameUnderOpenbox&)> end;
};

void PrintTo(const SettingsEndCase& c, std::ostream* os) { *os << c.name; }

class SettingsAtTheEndTest : public GameUnderOpenbox, public ::testing::WithParamInterface<SettingsEndCase> {
protected:
    void SetUp() override { start("opengl"); }
};

// The sliders moved and the game ended with the Settings still open, by the
// window's close button or a signal: the engine save holds what they show.
TEST_P(SettingsAtTheEndTest, TheSlidersValuesAreKept) {
    const Places& at = places();
    click(at.menu);
    ASSERT_TRUE(shows(at.settings, *at.menuOpen)) << "no menu: " << describe();
    click(at.settings);
    ASSERT_TRUE(shows(at.settingsClose, *at.settingsSet)) << "no settings: " << describe();
    click(kSoundHalf);
    click(kMusicFull);
    // Both handles where the game moved them: it has taken both clicks.
    ASSERT_TRUE(shows(kSoundHandle, *at.settingsSet)) << "the Sound slider did not move: " << describe();
    ASSERT_TRUE(shows(kMusicHandle, *at.settingsSet)) << "the Music slider did not move: " << describe();
    GetParam().end(*this);
    const int code = game->wait(kGenerousMs);
    ASSERT_EQ(game->signal(), 0) << "ended by signal " << game->signal() << ": " << game->err();
    EXPECT_EQ(code, 0) << game->err();
    EXPECT_EQ(testing_support::fileText(engineSave), "oy4:mutefy6:volumed0.5y11:musicVolumei1g");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SettingsAtTheEndTest,
    ::testing::Values(
        SettingsEndCase{"WindowClosed", [](GameUnderOpenbox& t) { t.closeWindow(); }},
        SettingsEndCase{"Sigterm", [](GameUnderOpenbox& t) { ASSERT_EQ(::kill(t.pid(), SIGTERM), 0); }},
        SettingsEndCase{"Sigint", [](GameUnderOpenbox& t) { ASSERT_EQ(::kill(t.pid(), SIGINT), 0); }}),
    [](const ::testing::TestParamInfo<SettingsEndCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Renderers, WindowManagerTest, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest,
                         ::testing::Values(SignalCase{"SigtermOpenGL", SIGTERM, "opengl"},
                                           SignalCase{"SigtermSoftware", SIGTERM, "software"},
                                           SignalCase{"SigintOpenGL", SIGINT, "opengl"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
