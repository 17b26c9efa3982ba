/*
 * Runs a watcher thread that sleeps until the destructor stops it or the deadline passes, and from
 * then on frees readers stuck opening the pipes. The mutex and condition variable carry the stop
 * request.
 */
#include "support/FifoGuard.h"

#include "support/TimeScale.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

bool FifoGuard::make(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool FifoGuard::isFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The deadline is worked out in the constructing thread, so a slow thread start does not extend
// it. thread_ is declared last, so the members watch() uses exist before it runs.
FifoGuard::FifoGuard(std::vector<std::string> fifos, std::chrono::milliseconds base)
    : fifos_(std::move(fifos)), thread_([this, base, deadline = deadlineIn(base)] { watch(deadline, base); }) {}

FifoGuard::~FifoGuard() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void FifoGuard::watch(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds base) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_.wait_until(lock, deadline, [this] { return stopping_; })) return;
    hung_.store(true);
    noteWaitRanOut(base);
    while (!stopping_) {
        for (const std::string& path : fifos_) {
            // Succeeds only while a reader has it open (or waits to).
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
        // Waiting releases the mutex, which lets the destructor set stopping_.
        stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
    }
}

} // namespace testing_support
