/*
 * Runs posted jobs one at a time on a single background thread, fed by a queue under a mutex; with
 * Emscripten defined, the job runs inside the call instead.
 */
#include "platform/services/ServiceWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace wc {
namespace {

class Worker {
public:
    Worker() : thread_([this] { Loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Empty here only when stopping, so jobs still queued at shutdown run before the
                // join returns.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // The lock is released by now, so a slow job doesn't hold up Post and a job may post
            // another.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Declared last: the thread enters Loop at once and needs the members above already
    // constructed.
    std::thread thread_;
};

[[maybe_unused]] Worker& TheWorker() {
    static Worker w;
    return w;
}

} // namespace

#ifdef __EMSCRIPTEN__
// A page without threads does the job at once; its answer still waits in the queue until it is due.
void ServiceWorker::Post(std::function<void()> job) { job(); }
#else
void ServiceWorker::Post(std::function<void()> job) { TheWorker().Post(std::move(job)); }
#endif

} // namespace wc
