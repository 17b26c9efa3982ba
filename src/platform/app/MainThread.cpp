/*
 * A mutex-guarded task queue that any thread may fill and the main thread empties. Tasks run
 * outside the lock, so they can post more. A count of registered workers tells runUntilIdle()
 * whether an empty queue may still receive something.
 */
#include "platform/app/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    int workers = 0;
};

Queue& queue() {
    static Queue* q = new Queue;  // never destroyed: the audio thread may still post at exit
    return *q;
}

// The thread that first touches the platform is the main thread.
const std::thread::id& mainId() {
    // Fixed by the first call, so the main thread has to make it before any worker does.
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

} // namespace

bool MainThread::isMainThread() { return std::this_thread::get_id() == mainId(); }

void MainThread::post(std::function<void()> task) {
    mainId();
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.tasks.push_back(std::move(task));
    }
    q.changed.notify_all();
}

int MainThread::runPending() {
    Queue& q = queue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Taking the whole queue at once leaves tasks posted meanwhile for the next call.
        batch.swap(q.tasks);
    }
    for (auto& task : batch) task();
    return static_cast<int>(batch.size());
}

int MainThread::runUntilIdle(int timeoutMs) {
    Queue& q = queue();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int ran = 0;
    for (;;) {
        ran += runPending();
        std::unique_lock<std::mutex> lock(q.mutex);
        // Idle needs both: a worker must post its result before endWork(), or this could return
        // between the two.
        if (q.tasks.empty() && q.workers == 0) return ran;
        // The wait ends on a new task, the last worker's end or the deadline.
        if (!q.changed.wait_until(lock, deadline, [&] { return !q.tasks.empty() || q.workers == 0; }))
            return ran;
    }
}

int MainThread::pendingCount() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return static_cast<int>(q.tasks.size()) + q.workers;
}

// Call before the worker can be missed, and pair it with one endWork().
void MainThread::beginWork() {
    mainId();
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    ++q.workers;
}

void MainThread::endWork() {
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        --q.workers;
    }
    q.changed.notify_all();
}

} // namespace platform
