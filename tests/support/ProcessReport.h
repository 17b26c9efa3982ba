#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// What a test tells when a wait for another process came to nothing (a
// window that never showed, an end that never came): for the process and
// each process below it, its command line and state, its threads' stacks
// (gdb's, where gdb is installed and may attach; else each thread's kernel
// wait channel and stack), and, given a display, the windows there by title
// (XClient::describeWindows). gdb's own run is bounded on the suite's time
// scale.
//
//   ASSERT_NE(window, 0u) << processReport(game.pid(), x.name());
std::string processReport(pid_t pid, const std::string& display = "");

// The process's children, grandchildren and so on, from /proc, parents
// before their children.
std::vector<pid_t> descendantsOf(pid_t pid);

} // namespace testing_support
