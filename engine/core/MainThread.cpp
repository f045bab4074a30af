/*
 * Lets any thread queue actions that run on whichever thread calls Drain. The mutex covers the
 * queue but not the running of actions, so an action may itself call Post.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    // The thread that first touches the queue counts as the main one until BindToCurrentThread is
    // called.
    std::thread::id mainId = std::this_thread::get_id();
};
Queue& Q() {
    static Queue* q = new Queue();
    return *q;
}
}  // namespace

void MainThread::Post(std::function<void()> action) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == Q().mainId; }

void MainThread::BindToCurrentThread() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.mainId = std::this_thread::get_id();
}

void MainThread::Drain() {
    auto& q = Q();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.actions);
    }
    // Actions posted while draining wait for the next frame, so a worker that
    // keeps posting cannot starve the frame.
    for (auto& action : batch) {
        // Caught one by one, so a failing action does not cost the rest of the batch.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("main-thread action failed: {}", e.what());
        } catch (...) {
            Log::Error("main-thread action failed with an unknown exception");
        }
    }
}

void MainThread::Clear() {
    auto& q = Q();
    // Declared outside the lock, so the actions' captured objects are destroyed after the mutex is
    // released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.actions);
    }
}

}  // namespace engine
