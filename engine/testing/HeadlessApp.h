#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {

// An Application on a step clock for tests: no window, no sleeping, every
// frame exactly `frameSeconds` long. The log is captured from construction.
class HeadlessApp {
public:
    explicit HeadlessApp(double frameSeconds = 1.0 / 60.0, std::filesystem::path contentRoot = {});
    ~HeadlessApp();

    Application& App() { return *app_; }
    World& GetWorld() { return app_->GetWorld(); }
    StepClock& Clock() { return *clock_; }
    LogCapture& Logs() { return *log_; }

    void StepFrames(int n = 1);
    // Steps until `done` holds or `maxFrames` frames ran; true if it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Like RunUntil, for work on real threads (workers, sockets): also stops
    // after `timeout` of wall time, sleeping briefly between frames.
    bool RunUntilRealtime(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::unique_ptr<LogCapture> log_;
    StepClock* clock_ = nullptr;
    std::unique_ptr<Application> app_;
};

}  // namespace engine::testing
