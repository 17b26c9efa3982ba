// The end of a program on a real X display when the window system does not
// play along: a window another program destroyed, a server that stopped
// answering, and the end signals meanwhile. Each case runs in a process of
// its own, forked here, so that a hang is a verdict and not the test's end.

#include "platform/app/Application.h"
#include "platform/app/Termination.h"
#include "platform/app/Window.h"
#include "platform/app/X11Window.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using testing_support::XClient;
using testing_support::XDisplay;

namespace {

// A child process that reports its progress through a pipe with single
// bytes (its marks); its stderr is collected.
class Child {
public:
    // body runs in the child with the pipe's write end; the child ends with
    // its result.
    template <typename Body>
    explicit Child(Body body) {
        int fds[2], err[2];
        if (::pipe(fds) != 0) return;
        if (::pipe(err) != 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::close(err[0]);
            ::dup2(err[1], STDERR_FILENO);
            ::_exit(body(fds[1]));
        }
        ::close(fds[1]);
        ::close(err[1]);
        fd_ = fds[0];
        errFd_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
        if (errFd_ >= 0) ::close(errFd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }
    pid_t pid() const { return pid_; }
    // Waits for the mark; false when the child ended or the time ran out.
    // The steps before the one a test checks, and a check for a hang, wait
    // the generous time (TimeScale.h).
    bool waitFor(char wanted, int baseMs = testing_support::kGenerousMs) {
        if (said_.find(wanted) != std::string::npos) return true;
        const auto deadline = testing_support::deadlineIn(std::chrono::milliseconds(baseMs));
        for (;;) {
            char c = 0;
            if (readOne(c, deadline)) {
                said_ += c;
                if (c == wanted) return true;
                continue;
            }
            return false;
        }
    }
    // The exit code, or nullopt when the child did not end by itself in time
    // (it is killed then) or was ended by a signal.
    std::optional<int> wait(int baseMs = testing_support::kGenerousMs) {
        const auto deadline = testing_support::deadlineIn(std::chrono::milliseconds(baseMs));
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                ended_ = true;
                drain();
                return std::nullopt;
            }
            char c = 0;
            if (readOne(c, std::chrono::steady_clock::now() + std::chrono::milliseconds(10))) said_ += c;
        }
        ended_ = true;
        drain();
        if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
        if (!WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }
    int signal() const { return signal_; }
    // Every mark the child wrote, and its stderr so far.
    const std::string& said() const { return said_; }
    const std::string& err() const { return err_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1, errFd_ = -1;
    bool ended_ = false;
    int signal_ = 0;
    std::string said_, err_;

    // One mark; stderr is collected meanwhile.
    bool readOne(char& c, std::chrono::steady_clock::time_point deadline) {
        while (std::chrono::steady_clock::now() < deadline) {
            if (fd_ < 0 && errFd_ < 0) return false;
            fd_set set;
            FD_ZERO(&set);
            if (fd_ >= 0) FD_SET(fd_, &set);
            if (errFd_ >= 0) FD_SET(errFd_, &set);
            timeval tv{0, 20000};
            if (::select(std::max(fd_, errFd_) + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
            if (errFd_ >= 0 && FD_ISSET(errFd_, &set)) {
                char buffer[1024];
                const ssize_t n = ::read(errFd_, buffer, sizeof buffer);
                if (n > 0) {
                    err_.append(buffer, static_cast<size_t>(n));
                } else {
                    ::close(errFd_);
                    errFd_ = -1;
                }
            }
            if (fd_ >= 0 && FD_ISSET(fd_, &set)) {
                if (::read(fd_, &c, 1) == 1) return true;
                ::close(fd_);
                fd_ = -1;
            }
        }
        return false;
    }
    void drain() {
        char c = 0;
        const auto deadline = testing_support::deadlineIn(std::chrono::milliseconds(200));
        while ((fd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < deadline)
            if (readOne(c, deadline)) said_ += c;
    }
};

void say(int fd, char c) { [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1); }

// Keeps a stopped process going again at the end, whatever the test did.
struct Resume {
    pid_t pid;
    ~Resume() {
        if (pid > 0) ::kill(pid, SIGCONT);
    }
};

// Leaves the stack below the caller full of nonzero bytes, as a busy program
// leaves it: what SDL reads unset there is then not zero by chance.
[[gnu::noinline]] void scribbleStack() {
    volatile unsigned char junk[256 * 1024];
    for (auto& b : junk) b = 0xA5;
}

std::unique_ptr<Application> openWindow(const std::string& renderer, platform::Window*& window) {
    auto app = std::make_unique<Application>();
    WindowAttributes a;
    a.title = "x11 end test";
    a.context.type = renderer;
    window = &app->createWindow(a);
    // Frames with a short pause between them, so that the X server's answers
    // (the window shown) come in meanwhile: a pace, not a deadline.
    for (int i = 0; i < 20; ++i) {
        app->runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return app;
}

struct DestroyedCase {
    const char* name;
    XDisplay::WindowManager windowManager;
    bool fullScreenRoundTrip;  // full screen and back before the window goes
    const char* renderer;
};

void PrintTo(const DestroyedCase& c, std::ostream* os) { *os << c.name; }

class X11DestroyedWindowTest : public ::testing::TestWithParam<DestroyedCase> {};

// Another program destroys the window, and the program is taken down: the
// window's teardown never waits for the server's word about a window that
// no longer exists, whether the loop saw it go or not.
TEST_P(X11DestroyedWindowTest, TheTeardownDoesNotWaitForTheGoneWindow) {
    const DestroyedCase c = GetParam();
    XDisplay x(c.windowManager);
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    x.use();
    const std::string name = x.name();
    Child child([&](int out) {
        platform::Window* window = nullptr;
        auto app = openWindow(c.renderer, window);
        say(out, 'O');
        // Paced as openWindow paces its frames.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                app->runFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        if (c.fullScreenRoundTrip) {
            window->setFullscreen(true);
            frames(30);
            window->setFullscreen(false);
            frames(30);
            say(out, 'F');
        }
        {
            XClient other(name);
            other.destroy(XClient::windowOf(window->sdlWindow()));
        }
        frames(10);
        say(out, 'D');
        scribbleStack();
        app.reset();
        say(out, 'E');
        return 0;
    });
    ASSERT_TRUE(child.started());
    // The steps before the teardown are not what is checked: each waits
    // generously for its mark. The teardown is bounded from when it begins
    // (the window gone), and a teardown that waits for the window waits for
    // ever, so its wait is generous too.
    ASSERT_TRUE(child.waitFor('O')) << "the window did not open: " << child.err();
    if (c.fullScreenRoundTrip) {
        ASSERT_TRUE(child.waitFor('F')) << "no full screen and back: " << child.err();
    }
    ASSERT_TRUE(child.waitFor('D')) << "the window was not destroyed: " << child.err();
    EXPECT_TRUE(child.waitFor('E')) << "the teardown waits for a window that is gone";
    const std::optional<int> code = child.wait();
    EXPECT_EQ(code, std::optional<int>(0)) << "signal " << child.signal() << "\n" << child.err();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, X11DestroyedWindowTest,
    ::testing::Values(DestroyedCase{"NoWindowManagerOpenGL", XDisplay::NoWindowManager, false, "opengl"},
                      DestroyedCase{"OpenboxAfterFullScreenOpenGL", XDisplay::WithWindowManager, true, "opengl"},
                      DestroyedCase{"OpenboxAfterFullScreenSoftware", XDisplay::WithWindowManager, true, "software"}),
    [](const ::testing::TestParamInfo<DestroyedCase>& info) { return std::string(info.param.name); });

// What SDL waits for when it takes a destroyed window down (the server's
// UnmapNotify of it, which never comes) is in the queue once the watch has
// let go of the window, so that wait ends at once however SDL judges the
// window's state.
TEST(X11WindowWatchTest, AfterDetachTheUnmapOfAGoneWindowIsQueuedForSdl) {
    XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    x.use();
    const std::string name = x.name();
    Child child([&](int out) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 10;
        SDL_Window* sdl = SDL_CreateWindow("x11 watch test", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return 11;
        ::Display* display = info.info.x11.display;
        ::Window id = info.info.x11.window;
        auto watch = X11Window::attach(sdl, [](int) {});
        if (!watch) return 12;
        {
            XClient other(name);
            other.destroy(id);
        }
        XSync(display, False);
        // What SDL took from the server before: only what follows counts.
        XEvent e;
        while (XCheckTypedWindowEvent(display, id, UnmapNotify, &e)) {
        }
        watch->detach();
        const bool queued = XCheckTypedWindowEvent(display, id, UnmapNotify, &e) && e.xunmap.window == id;
        say(out, queued ? 'U' : 'N');
        // Back for SDL, which now takes the window down.
        if (queued) XPutBackEvent(display, &e);
        SDL_DestroyWindow(sdl);
        watch.reset();
        say(out, 'E');
        return 0;
    });
    ASSERT_TRUE(child.started());
    // SDL's own wait for the UnmapNotify lasts for ever when it is missing.
    const std::optional<int> code = child.wait();
    EXPECT_EQ(code, std::optional<int>(0)) << "signal " << child.signal() << "\n" << child.err();
    EXPECT_EQ(child.said(), "UE");
}

struct StoppedServerCase {
    const char* name;
    bool inShutdown;  // else the loop itself waits for the server
    int signal;       // 0: none
};

void PrintTo(const StoppedServerCase& c, std::ostream* os) { *os << c.name; }

// The program as its entry runs it (Termination installed; the loop, then
// the shutdown), while the X server stands still (SIGSTOP): the end comes
// within its bound with the code a close gives, the exit listeners (the
// saves) run once, and SIGTERM or SIGINT meanwhile change nothing of that.
class X11StoppedServerTest : public ::testing::TestWithParam<StoppedServerCase> {
protected:
    XDisplay x;
    void SetUp() override {
        if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
        x.use();
    }
};

TEST_P(X11StoppedServerTest, TheEndComesWithinItsBoundAsACloseEnds) {
    const StoppedServerCase c = GetParam();
    const pid_t server = x.serverPid();
    Resume resume{server};
    Child child([&](int out) {
        Termination::install();
        platform::Window* window = nullptr;
        auto app = openWindow("software", window);
        app->onExit.add([out](int) { say(out, 'S'); });
        if (c.inShutdown) app->exit(0);
        ::kill(server, SIGSTOP);
        say(out, 'W');
        while (app->step()) {
        }
        Termination::shuttingDown(app->exitCode());
        const int code = app->exitCode();
        app.reset();
        return code;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor('W')) << "the child did not get to the stopped server: " << child.err();
    // A moment for the child to get into its wait for the server, so that
    // the signal comes while it waits; sooner, the end is the same.
    std::this_thread::sleep_for(testing_support::scaled(std::chrono::milliseconds(300)));
    if (c.signal) {
        ASSERT_EQ(::kill(child.pid(), c.signal), 0);
    }
    // With the server stopped only the bound ends the wait, so an end at all
    // shows it did its work; how soon is not checked, a loaded machine
    // decides that. It cut the connection (due), and the end then came
    // through the X error's path with the close's code, not through the
    // last bound.
    const std::optional<int> code = child.wait();
    EXPECT_EQ(child.signal(), 0) << "ended by signal " << child.signal() << "\n" << child.err();
    EXPECT_EQ(code, std::optional<int>(0)) << child.err();
    EXPECT_EQ(std::count(child.said().begin(), child.said().end(), 'S'), 1) << "the exit listeners run once";
    EXPECT_NE(child.err().find("waited too long for the X server; the connection is closed"), std::string::npos)
        << child.err();
    EXPECT_EQ(child.err().find("the game ends now"), std::string::npos) << child.err();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, X11StoppedServerTest,
    ::testing::Values(StoppedServerCase{"ShutdownAlone", true, 0},
                      StoppedServerCase{"ShutdownThenSigterm", true, SIGTERM},
                      StoppedServerCase{"ShutdownThenSigint", true, SIGINT},
                      StoppedServerCase{"PlayThenSigterm", false, SIGTERM},
                      StoppedServerCase{"PlayThenSigint", false, SIGINT}),
    [](const ::testing::TestParamInfo<StoppedServerCase>& info) { return std::string(info.param.name); });

} // namespace
