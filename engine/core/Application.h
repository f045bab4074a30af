#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// The phases of a frame, in the order they run.
enum class Phase {
    Input,       // input and gestures
    Start,       // Start of newly active components
    Update,      // components (order 0), tasks (100), state graphs (200), per-frame observers (300)
    Animation,   // animation evaluation
    LateUpdate,  // components (order 0), then late hooks
    Render,
    EndOfFrame,  // screen grabs and end-of-frame waiters
    Destroy,     // deferred destruction (order 0)
    SceneSwitch, // a requested scene load (order 0)
};

// Orders within the Update phase.
namespace UpdateOrder {
constexpr int Components = 0;
constexpr int Tasks = 100;
constexpr int Graphs = 200;
constexpr int Observers = 300;
}  // namespace UpdateOrder

struct ApplicationOptions {
    std::unique_ptr<Clock> clock;      // default: real time
    std::filesystem::path contentRoot; // default: content/, then the build's generated content
    double targetFrameRate = 60.0;     // pacing of Run() under a real-time clock; 0 = unpaced
};

// Runs frames. One at a time per process; it owns the World and the engine's
// services (the task scheduler, the HTTP client, ...), which end with it.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static Application* CurrentOrNull();

    World& GetWorld() { return *world_; }
    TimeState& GetTime() { return time_; }
    Clock& GetClock() { return *clock_; }

    // One frame, every phase.
    void Step();
    // Frames until Quit() (or maxFrames when >= 0). Returns the frames run.
    std::int64_t Run(std::int64_t maxFrames = -1);
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Code run in a phase every frame, after the hooks of lower order.
    int AddHook(Phase phase, int order, std::function<void()> hook);
    void RemoveHook(int id);

    // A per-application service, made on first use and destroyed with the
    // Application (after the world is cleared, newest first).
    template <class T>
    T& GetService() {
        auto key = std::type_index(typeid(T));
        if (auto it = services_.find(key); it != services_.end()) return *static_cast<T*>(it->second.get());
        auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(holder.get());
        services_.emplace(key, holder);
        serviceOrder_.push_back(std::move(holder));
        return *raw;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    struct Hook {
        int id;
        Phase phase;
        int order;
        std::function<void()> fn;
    };
    void RunPhase(Phase phase);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<World> world_;
    TimeState time_;
    double targetFrameRate_;
    bool quit_ = false;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool hooksChanged_ = false;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
};

}  // namespace engine
