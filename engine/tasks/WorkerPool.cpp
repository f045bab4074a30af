/*
 * Runs queued jobs on a fixed set of threads started in the constructor. Submit and the threads
 * meet at one mutex-guarded queue, and a condition variable wakes a thread when there is work or
 * the pool is stopping.
 */
#include "engine/tasks/WorkerPool.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"

namespace engine {

WorkerPool::WorkerPool(unsigned threads) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 2
    // threads, and 16 cores into 8.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void WorkerPool::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            // The lock is released by now, so other threads can take jobs meanwhile. An exception
            // leaving a thread's function would end the process, hence the catch-all.
            job();
        } catch (const std::exception& e) {
            Log::Error("worker job failed: {}", e.what());
        } catch (...) {
            Log::Error("worker job failed with an unknown exception");
        }
    }
}

namespace detail {
void SubmitToWorkers(std::function<void()> job) { Application::Current().GetService<WorkerPool>().Submit(std::move(job)); }
}  // namespace detail

}  // namespace engine
