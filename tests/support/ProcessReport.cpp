/*
 * Describes a stuck process tree as text for a failure message. processReport gathers the process
 * and its descendants from /proc, then for each prints state and command line, followed by gdb's
 * stacks or, when gdb yields none, the kernel's view of each thread. Processes may end at any
 * moment during this, so an unreadable entry becomes an empty string or a parent of 0 rather than
 * an error.
 */
#include "support/ProcessReport.h"

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TimeScale.h"
#include "support/XClient.h"

#include <cstdlib>
#include <dirent.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace testing_support {

namespace {

// /proc's files tell no size: read to their end.
std::string procFile(const std::string& path) { return fileText(path); }

// The fields of /proc/<pid>/stat after the command's name, which may hold
// spaces and parentheses itself: state first, then the parent.
std::string statAfterName(const std::string& stat) {
    // The last parenthesis ends the name even if the name holds one: "42 (a) b) S 7" gives "S 7".
    // The 2 skips the parenthesis and the space after it.
    const auto close = stat.rfind(')');
    return close == std::string::npos ? std::string() : stat.substr(close + 2);
}

pid_t parentOf(pid_t pid) {
    std::istringstream fields(statAfterName(procFile("/proc/" + std::to_string(pid) + "/stat")));
    std::string state;
    long parent = 0;
    // A process that has gone leaves no fields to read and gets parent 0.
    if (!(fields >> state >> parent)) return 0;
    return static_cast<pid_t>(parent);
}

std::vector<std::string> numericEntries(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // In /proc and in a task folder, all-digit names are processes or threads; this drops
            // entries such as "self", and lets callers use std::stol.
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) out.push_back(name);
        }
        ::closedir(d);
    }
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string commandLine(pid_t pid) {
    std::string cmd = procFile("/proc/" + std::to_string(pid) + "/cmdline");
    // The kernel separates the arguments with NUL bytes, the last one included; trimmed then
    // removes the space that one leaves.
    for (char& c : cmd)
        if (c == '\0') c = ' ';
    return trimmed(cmd);
}

std::string programOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + program;
        // An empty part of PATH is skipped rather than taken as the current folder.
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// gdb's stacks of every thread; empty when it could not tell them.
std::string gdbStacks(pid_t pid) {
    const std::string gdb = programOnPath("gdb");
    if (gdb.empty()) return {};
    // -nx keeps the user's gdb settings out of the output, and -batch makes gdb quit after the
    // command, which detaches it from the process.
    ChildProcess run(gdb, {"-nx", "-batch", "-p", std::to_string(pid), "-ex", "thread apply all bt"},
                     {{"DEBUGINFOD_URLS", std::nullopt}});
    if (!run.started() || run.wait(kGenerousMs) != 0) return {};
    // Its notes on loading symbols are noise here; the frames are not.
    std::istringstream lines(run.out());
    std::string line, out;
    bool anyFrame = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Thread ", 0) == 0 || line.rfind('#', 0) == 0) {
            out += "    " + line + "\n";
            anyFrame = anyFrame || line.rfind('#', 0) == 0;
        }
    }
    // Thread headings without a single frame tell nothing, so they count as no answer and the
    // caller turns to kernelStacks.
    return anyFrame ? out : std::string();
}

// What the kernel says each thread waits in.
std::string kernelStacks(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task/";
    std::string out;
    for (const std::string& tid : numericEntries(base)) {
        const std::string task = base + tid + "/";
        // A thread's stat file has the same layout as a process's, so the state is again the first
        // field after the name.
        const std::string state = statAfterName(procFile(task + "stat"));
        out += "    thread " + tid + " \"" + trimmed(procFile(task + "comm")) + "\" state " +
               state.substr(0, state.find(' ')) + " wchan " + trimmed(procFile(task + "wchan")) + "\n";
        const std::string stack = procFile(task + "stack");
        std::istringstream frames(stack.empty() ? "(its kernel stack is not readable)\n" : stack);
        std::string frame;
        while (std::getline(frames, frame)) out += "      " + frame + "\n";
    }
    return out;
}

} // namespace

std::vector<pid_t> descendantsOf(pid_t pid) {
    // One pass over /proc maps each parent to its children, so the walk below need not read the
    // files again.
    std::multimap<pid_t, pid_t> children;
    for (const std::string& entry : numericEntries("/proc")) {
        const pid_t p = static_cast<pid_t>(std::stol(entry));
        children.emplace(parentOf(p), p);
    }
    std::vector<pid_t> out;
    std::vector<pid_t> pending{pid};
    // A process is listed when its parent is taken from pending, so parents come first. If 1 has
    // children 2 and 3, and 2 has child 4, the result is 2, 3, 4; the starting pid itself is not
    // in it.
    while (!pending.empty()) {
        const pid_t parent = pending.back();
        pending.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            out.push_back(it->second);
            pending.push_back(it->second);
        }
    }
    return out;
}

std::string processReport(pid_t pid, const std::string& display) {
    std::string out = "\nWhat the processes do (load " + trimmed(procFile("/proc/loadavg")) + "):\n";
    if (pid <= 0) {
        out += "  no process was started\n";
    } else {
        // descendantsOf leaves out the pid it is given, so it is put in front here.
        std::vector<pid_t> all{pid};
        for (pid_t p : descendantsOf(pid)) all.push_back(p);
        for (pid_t p : all) {
            const std::string stat = statAfterName(procFile("/proc/" + std::to_string(p) + "/stat"));
            // The process may have ended since the list was made.
            if (stat.empty()) {
                out += "  process " + std::to_string(p) + ": gone\n";
                continue;
            }
            out += "  process " + std::to_string(p) + " (parent " + std::to_string(parentOf(p)) + ", state " +
                   stat.substr(0, stat.find(' ')) + "): " + commandLine(p) + "\n";
            std::string stacks = gdbStacks(p);
            out += stacks.empty() ? kernelStacks(p) : stacks;
        }
    }
    if (!display.empty()) {
        XClient client(display);
        out += "Windows on " + display + ":\n" + client.describeWindows();
    }
    return out;
}

} // namespace testing_support
