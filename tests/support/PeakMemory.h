#pragma once

#include <fstream>
#include <string>

namespace testing_support {

// The process's peak resident memory from construction on, where the kernel
// lets the peak be reset.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        ok_ = bool(reset);
        start_ = peakKb();
    }
    bool ok() const { return ok_ && start_ > 0; }
    long grownKb() const { return peakKb() - start_; }

private:
    static long peakKb() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }
    bool ok_ = false;
    long start_ = 0;
};

} // namespace testing_support
