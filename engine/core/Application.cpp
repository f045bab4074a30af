/*
 * Runs the frame loop and ties the life of the world and the services to one Application per
 * process. Step advances time, drains the main-thread queue and passes through the phases, where
 * RunPhase mixes built-in world work with hooks sorted by order. Run repeats Step until Quit or a
 * frame limit, sleeping between frames under a real-time clock. The constructor publishes the
 * instance through g_app, and the destructor withdraws it last.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
Application* g_app = nullptr;
}

Application::Application(ApplicationOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<RealClock>()),
      targetFrameRate_(options.targetFrameRate) {
    // Checked before any shared state changes. Throwing here skips the destructor, so g_app still
    // points to the running Application.
    if (g_app) throw std::logic_error("only one Application may run at a time");
    g_app = this;
    MainThread::BindToCurrentThread();
    MainThread::Clear();
    // A later Application in the same process repeats this; ClassRegistry ignores a name
    // registered again for the same class.
    RegisterCoreComponents();
    RegisterCoreResourceLoaders();
    if (options.contentRoot.empty()) {
        Resources::ResetRoots();
    } else {
        Resources::SetRoot(options.contentRoot);
    }
    world_ = std::make_unique<World>();
}

Application::~Application() {
    // Cleared while the services and g_app still exist, so code that runs during clearing can
    // reach them.
    world_->Clear();
    // Services end newest first; they may still look at the (empty) world.
    while (!serviceOrder_.empty()) {
        auto s = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        // The map holds a second reference to the same service. It has to go before the reset, or
        // the service would outlive its turn.
        for (auto it = services_.begin(); it != services_.end(); ++it) {
            if (it->second == s) {
                services_.erase(it);
                break;
            }
        }
        s.reset();
    }
    MainThread::Clear();
    world_.reset();
    g_app = nullptr;
}

Application& Application::Current() {
    if (!g_app) throw std::logic_error("no Application is running");
    return *g_app;
}
Application* Application::CurrentOrNull() { return g_app; }

int Application::AddHook(Phase phase, int order, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, order, std::move(hook)});
    // The stable sort keeps hooks of equal phase and order as they were added: orders 100, 0, 100
    // with ids 1, 2, 3 run as 2, 1, 3.
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooksChanged_ = true;
    return id;
}

void Application::RemoveHook(int id) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
    if (it != hooks_.end()) {
        hooks_.erase(it);
        hooksChanged_ = true;
    }
}

void Application::RunPhase(Phase phase) {
    // Built-in work of the phase runs at order 0; hooks before and after it.
    auto builtin = [&] {
        switch (phase) {
            case Phase::Start: world_->RunStart(); break;
            case Phase::Update: world_->RunUpdate(); break;
            case Phase::LateUpdate: world_->RunLateUpdate(); break;
            case Phase::Destroy: world_->FlushDestroyed(); break;
            case Phase::SceneSwitch: SceneManager::ProcessPendingLoad(); break;
            default: break;
        }
    };
    // Copy the ids of this phase: a hook may add or remove hooks.
    std::vector<std::pair<int, int>> ids;  // (order, id)
    for (auto& h : hooks_)
        if (h.phase == phase) ids.emplace_back(h.order, h.id);
    bool builtinDone = false;
    for (auto [order, id] : ids) {
        // Hooks of order 0 come after the built-in work: with orders -10, 0 and 100 it runs
        // between the first two.
        if (!builtinDone && order >= 0) {
            builtin();
            builtinDone = true;
        }
        // Looked up again by id because an earlier hook may have removed this one or moved the
        // vector's elements. Hooks added to this phase meanwhile wait for the next frame.
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;
        auto fn = it->fn;  // the hook may remove itself
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("frame hook failed: {}", e.what());
        }
    }
    // Reached when the phase has no hooks or only negative orders.
    if (!builtinDone) builtin();
}

void Application::Step() {
    time_.Advance(clock_->NextFrameDelta());
    MainThread::Drain();
    // A new Phase value has to be listed here as well, or its hooks do not run.
    for (Phase p : {Phase::Input, Phase::Start, Phase::Update, Phase::Animation, Phase::LateUpdate, Phase::Render,
                    Phase::EndOfFrame, Phase::Destroy, Phase::SceneSwitch}) {
        RunPhase(p);
    }
}

std::int64_t Application::Run(std::int64_t maxFrames) {
    std::int64_t frames = 0;
    auto frameLength = std::chrono::duration<double>(targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0);
    auto next = std::chrono::steady_clock::now();
    // Quit is tested between frames, so the current one finishes. A negative maxFrames means no
    // limit; 0 runs nothing.
    while (!quit_ && (maxFrames < 0 || frames < maxFrames)) {
        Step();
        ++frames;
        if (clock_->Realtime() && targetFrameRate_ > 0) {
            // Counts from the last deadline, not from now, so late wake-ups do not add up: at 50
            // frames per second, waking at 21 ms still leaves the next deadline at 40 ms.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;  // behind: don't try to catch up with a burst
            }
        }
    }
    return frames;
}

}  // namespace engine
