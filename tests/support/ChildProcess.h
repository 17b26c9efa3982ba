#pragma once

#include "support/TimeScale.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A program run as a child process, with arguments of its own and changes to
// the test's environment; its stdout and stderr are collected. A child still
// running when the object goes is killed. wait() takes a base time and
// scales it (TimeScale.h).
//
//   ChildProcess game(gameProgram(), {"--help"}, {{"SDL_VIDEODRIVER", "offscreen"}});
//   EXPECT_EQ(game.wait(), 0);
//   EXPECT_EQ(game.out(), "...");
class ChildProcess {
public:
    // env: variables to set; a null value unsets the variable. With
    // holdEndSignals the program starts with SIGTERM and SIGINT blocked, so
    // one sent before it has taken them over waits for it instead of ending
    // it while the loader still runs (a program that never unblocks them
    // never sees them).
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::optional<std::string>>& env = {}, bool holdEndSignals = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // True until the child has ended (collects its output meanwhile).
    bool running();
    // Waits for the end; the exit code, or -1 when it did not end by itself
    // within baseMs × timeScale() (TimeScale.h; it is killed then) or was
    // ended by a signal.
    int wait(int baseMs = kGenerousMs);
    // Waits for a mark of the child's progress (text it writes on stdout or
    // stderr, such as a line it logs once a step is done): true once it is
    // there, false when the child ended without it or baseMs × timeScale()
    // ran out (the child goes on then). For the steps before the one a test
    // checks, so the wait is generous.
    bool waitForOutput(const std::string& mark, int baseMs = kGenerousMs);
    // Set once the child was ended by a signal.
    int signal() const { return signal_; }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Reads what is there, waiting at most ms for something.
    void pump(int ms);
    bool reap(bool block);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    bool ended_ = false;
    int code_ = -1, signal_ = 0;
    std::string out_, err_;
};

// The game's program in the build folder, beside its assets and manifest.
std::string gameProgram();

} // namespace testing_support
