#pragma once

#include <functional>

namespace engine {

// The one thread that runs the app. Workers hand results back with Post; the
// queue is drained at the start of every frame, in the order of posting.
class MainThread {
public:
    static void Post(std::function<void()> action);
    static bool IsMainThread();
    // Runs what has been posted so far. Called by the main loop; tests may call it.
    static void Drain();
    // Marks the calling thread as the main thread (the Application does this).
    static void BindToCurrentThread();
    // Drops everything still queued (at shutdown).
    static void Clear();
};

}  // namespace engine
