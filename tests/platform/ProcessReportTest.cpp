// What a failed wait for another process tells (tests/support/ProcessReport.h):
// every process below the one waited for, each with its threads' stacks, and
// the display's windows by title.

#include "support/ChildProcess.h"
#include "support/ProcessReport.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::ChildProcess;
using testing_support::kGenerousMs;

// The part of the report about one process, up to the next one.
std::string sectionOf(const std::string& report, pid_t pid) {
    const std::string head = "  process " + std::to_string(pid) + " ";
    const auto start = report.find(head);
    if (start == std::string::npos) return {};
    const auto end = report.find("\n  process ", start + head.size());
    return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// PATH for the report's run, put back after it.
class PathFor {
public:
    explicit PathFor(const std::optional<std::string>& path) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        if (path) ::setenv("PATH", path->c_str(), 1);
    }
    ~PathFor() {
        if (old_) ::setenv("PATH", old_->c_str(), 1);
        else ::unsetenv("PATH");
    }

private:
    std::optional<std::string> old_;
};

struct StackCase {
    const char* name;
    // The PATH the report runs with; none: the test's own.
    std::optional<std::string> path;
    // What each process's part holds when gdb cannot be run.
    bool kernelOnly;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class ProcessReportStacks : public testing::TestWithParam<StackCase> {};

TEST_P(ProcessReportStacks, EveryProcessBelowIsToldWithItsStacks) {
    // A shell, a shell below it, and a sleep below that.
    ChildProcess shell("/bin/sh", {"-c", "sh -c ': ; sleep 300; :' & wait"});
    ASSERT_TRUE(shell.started());
    std::vector<pid_t> below;
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            below = testing_support::descendantsOf(shell.pid());
            return below.size() >= 2;
        },
        std::chrono::milliseconds(kGenerousMs)));

    std::string report;
    {
        PathFor path(GetParam().path);
        report = testing_support::processReport(shell.pid());
    }
    std::vector<pid_t> all{shell.pid()};
    all.insert(all.end(), below.begin(), below.end());
    for (pid_t p : all) {
        const std::string part = sectionOf(report, p);
        ASSERT_FALSE(part.empty()) << "process " << p << " is not told:" << report;
        const bool gdbFrames = part.find("\n    #0 ") != std::string::npos;
        const bool kernelWait = part.find(" wchan ") != std::string::npos;
        if (GetParam().kernelOnly) EXPECT_TRUE(kernelWait && !gdbFrames) << part;
        else EXPECT_TRUE(gdbFrames || kernelWait) << part;
    }
    EXPECT_NE(sectionOf(report, below.back()).find("sleep 300"), std::string::npos) << report;
    EXPECT_NE(sectionOf(report, below.front()).find("(parent " + std::to_string(shell.pid()) + ","),
              std::string::npos)
        << report;
}

INSTANTIATE_TEST_SUITE_P(Gdb, ProcessReportStacks,
                         testing::Values(StackCase{"GdbWhereInstalled", std::nullopt, false},
                                         StackCase{"TheKernelsWithoutGdb", std::string("/nonexistent"), true}),
                         [](const testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST(ProcessReportTest, TheDisplaysWindowsAreToldByTitleAndMapState) {
    testing_support::XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    testing_support::XClient program(x.name());
    ASSERT_TRUE(program.connected());
    ASSERT_NE(program.showWindow("Shown here", 200, 100), 0u);
    ASSERT_NE(program.waitForWindow("Shown here", kGenerousMs), 0u);
    const std::string report = testing_support::processReport(-1, x.name());
    EXPECT_NE(report.find("no process was started"), std::string::npos) << report;
    EXPECT_NE(report.find("\"Shown here\" viewable 200x100+0+0"), std::string::npos) << report;
}

} // namespace
