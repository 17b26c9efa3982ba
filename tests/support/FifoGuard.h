#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Named pipes for a test, and a bound on the step that might open one for
// reading and wait for ever: from the guard's start, past base × timeScale()
// (TimeScale.h), the write end of each pipe is opened and closed again, over
// and over, which lets a reader waiting in its open go on (it then reads
// nothing); hung() tells the test that the step had to be freed so.
//
//   ASSERT_TRUE(FifoGuard::make(path));
//   { FifoGuard guard({path}); load(); EXPECT_FALSE(guard.hung()); }
class FifoGuard {
public:
    // mkfifo; false when it could not be made.
    static bool make(const std::string& path);
    // True when path is a named pipe (not following a last symbolic link).
    static bool isFifo(const std::string& path);

    explicit FifoGuard(std::vector<std::string> fifos,
                       std::chrono::milliseconds base = std::chrono::milliseconds(5000));
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool hung() const { return hung_.load(); }

private:
    void watch(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds base);

    std::vector<std::string> fifos_;
    std::atomic<bool> hung_{false};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace testing_support
