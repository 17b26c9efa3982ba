#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "support/TimeScale.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The server can close the connection between the moment the program sees
// it can write and the write itself; the write then fails with EPIPE. Here
// the program's own end is shut for writing, which makes that failure come
// every time. The program must end through the lost-connection path (its
// line, code 1), not be killed by SIGPIPE. In a process of its own: the
// connection's end ends the process.
TEST(X11ConnectionTest, AWriteIntoTheClosedConnectionEndsThroughTheLostConnectionNotASignal) {
    testing_support::XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    x.use();
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(err[0]);
        ::dup2(err[1], STDERR_FILENO);
        platform::Application app;
        platform::WindowAttributes a;
        a.title = "x11 connection test";
        a.context.type = "software";
        platform::Window& window = app.createWindow(a);
        app.runFrames(2);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window.sdlWindow(), &info) != SDL_TRUE) ::_exit(10);
        ::Display* d = info.info.x11.display;
        XSync(d, False);
        ::shutdown(ConnectionNumber(d), SHUT_WR);
        XNoOp(d);
        XFlush(d);
        XSync(d, False);
        ::_exit(13);  // went on as if the connection were there
    }
    ::close(err[1]);
    int status = 0;
    pid_t ended = 0;
    testing_support::waitUntil([&] { return (ended = ::waitpid(pid, &status, WNOHANG)) != 0; },
                               std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(50));
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    std::string said;
    char buf[256];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(err[0]);
    ASSERT_NE(ended, 0) << "the process went on without its connection";
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("Error: the connection to the X display was lost"), std::string::npos) << said;
}

} // namespace
