/*
 * Spawns a program with its stdout and stderr on pipes and gathers what it writes while a test
 * waits for it. The waits alternate between reap(), which asks whether the child has ended, and
 * pump(), which moves pipe data into out_ and err_. No thread reads in the background, so
 * collected output grows only inside these calls. Pumping while waiting matters because a child
 * blocks once a pipe it writes to is full.
 */
#include "support/ChildProcess.h"

#include "support/TimeScale.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::optional<std::string>>& env, bool holdEndSignals) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name is the text before the first "=": an inherited "A=1" is dropped when env has
        // the key "A", whether to be set anew below or left out.
        if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value) environment.push_back(name + "=" + *value);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Taken only once environment is complete, since a push_back that reallocates would move the
    // strings and leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps the pipes' own descriptors out of the started program; the copies dup2
    // makes on stdout and stderr do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (holdEndSignals) {
        sigset_t ends;
        sigemptyset(&ends);
        sigaddset(&ends, SIGTERM);
        sigaddset(&ends, SIGINT);
        posix_spawnattr_setsigmask(&attributes, &ends);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends had to be closed first, or its reads would never report the end of
    // the output.
    outFd_ = out[0];
    errFd_ = err[0];
    pid_ = pid;
    // Stops reap() from passing -1 to waitpid(), where it means any child.
    if (pid_ < 0) ended_ = true;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
}

void ChildProcess::pump(int ms) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (::poll(fds, 2, ms) <= 0) return;
    std::string* into[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up is read as well, because the read returning 0 is what closes the pipe. A
        // descriptor of -1 is ignored by poll().
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            into[i]->append(buffer, static_cast<size_t>(n));
        } else {
            ::close(fds[i].fd);
            (i == 0 ? outFd_ : errFd_) = -1;
        }
    }
}

bool ChildProcess::reap(bool block) {
    // The status can be collected only once, so later calls answer from ended_.
    if (ended_) return true;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) return false;
    ended_ = true;
    if (WIFEXITED(status)) code_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    return true;
}

bool ChildProcess::running() {
    pump(0);
    return !reap(false);
}

bool ChildProcess::waitForOutput(const std::string& mark, int baseMs) {
    const auto seen = [&] { return out_.find(mark) != std::string::npos || err_.find(mark) != std::string::npos; };
    const auto deadline = deadlineIn(std::chrono::milliseconds(baseMs));
    while (!seen()) {
        if (reap(false)) {
            // What it wrote last.
            while (!seen() && (outFd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < deadline) pump(50);
            return seen();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            noteWaitRanOut(std::chrono::milliseconds(baseMs));
            return false;
        }
        pump(20);
    }
    return true;
}

int ChildProcess::wait(int baseMs) {
    const auto deadline = deadlineIn(std::chrono::milliseconds(baseMs));
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            noteWaitRanOut(std::chrono::milliseconds(baseMs));
            ::kill(pid_, SIGKILL);
            reap(true);
            // The child may have exited by itself just before the kill, and reap() would then have
            // stored its real code.
            code_ = -1;
            break;
        }
        pump(20);
    }
    // What it wrote before it ended (bounded: a process it left behind could
    // hold the pipes open).
    const auto drained = deadlineIn(std::chrono::seconds(5));
    while ((outFd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < drained) pump(50);
    return code_;
}

std::string gameProgram() { return std::string(QB_BINARY_DIR) + "/bin/QuorletBrindory"; }

} // namespace testing_support
