/*
 * Drives an application frame by frame for tests. The constructor hands a step clock to the app
 * and keeps a pointer for changing the step; the run helpers check a condition between frames,
 * bounded by a frame count or by wall time.
 */
#include "engine/testing/HeadlessApp.h"

#include "engine/core/Resources.h"

#include <thread>

namespace engine::testing {

HeadlessApp::HeadlessApp(double frameSeconds, std::filesystem::path contentRoot)
    : log_(std::make_unique<LogCapture>()) {
    auto clock = std::make_unique<StepClock>(frameSeconds);
    clock_ = clock.get();
    ApplicationOptions options;
    options.clock = std::move(clock);
    options.contentRoot = contentRoot;  // empty: the default roots
    options.targetFrameRate = 0;
    app_ = std::make_unique<Application>(std::move(options));
}

HeadlessApp::~HeadlessApp() {
    // Ends the app before the content roots are reset, and while the log capture is still there to
    // record messages from shutdown.
    app_.reset();
    Resources::ResetRoots();
}

void HeadlessApp::StepFrames(int n) {
    for (int i = 0; i < n; ++i) app_->Step();
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app_->Step();
    }
    // Checks once more, since the last frame stepped may have met the condition.
    return done();
}

bool HeadlessApp::RunUntilRealtime(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        app_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace engine::testing
