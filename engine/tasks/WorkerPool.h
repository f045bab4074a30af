#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Threads for work off the main loop (decryption, decoding). One per
// Application; jobs still queued when it ends are dropped, running ones
// finish first.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    void Submit(std::function<void()> job);
    unsigned ThreadCount() const { return static_cast<unsigned>(threads_.size()); }

private:
    void Loop();
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace engine
