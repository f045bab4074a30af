/*
 * Redraws the listed cameras into an off-screen texture at the end of a frame and commits the
 * pixels read back from it to a recorder. The constructor registers a hook that runs CaptureFrame,
 * and Dispose removes it; the hook id doubles as the running flag. The clock is read after a
 * successful draw, so skipped frames do not start a fresh clock, and the first committed frame
 * gets time zero.
 */
#include "engine/media/CameraInput.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/MediaRecorder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine::media {
namespace {
// After the renderer's own end-of-frame captures, before the frame is shown.
constexpr int kCaptureOrder = 60;
}  // namespace

CameraInput::Clock CameraInput::RealtimeClock() {
    // The start sits behind a shared_ptr because copying a std::function copies its lambda; the
    // copies then count from one common first reading.
    auto start = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [start] {
        const auto now = std::chrono::steady_clock::now();
        if (!*start) *start = now;
        return std::chrono::duration<double>(now - **start).count();
    };
}

CameraInput::Clock CameraInput::FrameClock() {
    auto start = std::make_shared<std::optional<double>>();
    return [start] {
        const double now = Time::UnscaledTime();
        if (!*start) *start = now;
        return now - **start;
    };
}

CameraInput::CameraInput(std::shared_ptr<MediaRecorder> recorder, int width, int height,
                         std::vector<Camera*> cameras, Clock clock)
    : recorder_(std::move(recorder)), width_(width), height_(height), clock_(std::move(clock)) {
    if (!recorder_) throw std::invalid_argument("a camera input needs a recorder");
    if (width <= 0 || height <= 0) throw std::invalid_argument("a camera input needs a positive size");
    for (Camera* camera : cameras)
        if (camera) cameras_.emplace_back(camera);
    target_ = std::make_unique<RenderTexture>(width, height, 24);
    target_->SetName("CameraInput");
    // Registered last, so a throw from the lines above leaves no hook pointing at a half-built
    // object.
    hook_ = Application::Current().AddHook(Phase::EndOfFrame, kCaptureOrder, [this] { CaptureFrame(); });
}

CameraInput::~CameraInput() {
    Dispose();
}

void CameraInput::Dispose() {
    // A zero id means already disposed, which makes a second call, or the destructor after
    // Dispose, do nothing.
    if (hook_ == 0) return;
    if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
    hook_ = 0;
}

void CameraInput::CaptureFrame() {
    auto* renderer = render::RenderSystem::CurrentOrNull();
    if (!renderer || !renderer->Initialized()) return;
    bool drew = false;
    for (auto& ref : cameras_) {
        Camera* camera = ref.Get();
        if (!camera) continue;
        // The camera belongs to the scene, so its own target is put back on both the normal and
        // the throwing path.
        RenderTexture* previous = camera->TargetTexture();
        camera->SetTargetTexture(target_.get());
        try {
            camera->Render();
        } catch (...) {
            camera->SetTargetTexture(previous);
            throw;
        }
        camera->SetTargetTexture(previous);
        drew = true;
    }
    if (!drew) return;
    const double time = clock_();
    recorder_->CommitFrame(target_->ReadPixels(4), width_, height_, 4, time);
    ++frames_;
}

}  // namespace engine::media
