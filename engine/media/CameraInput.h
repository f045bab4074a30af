#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::media {

class MediaRecorder;

// Feeds a recorder with what a list of cameras sees. Once a frame, after
// rendering, every camera of the list that still exists is drawn again, in
// list order, into one texture of the recording's size (so a later camera
// draws over the earlier ones as it does on the screen, and the UI is left
// out), and the picture goes to the recorder with the clock's time.
// Needs an initialised renderer; frames without one are skipped.
class CameraInput {
public:
    // Seconds since the recording began.
    using Clock = std::function<double()>;

    // Wall-clock seconds counted from the first reading.
    static Clock RealtimeClock();
    // The running Application's unscaled time, counted from the first reading
    // (steps exactly with a test's step clock).
    static Clock FrameClock();

    CameraInput(std::shared_ptr<MediaRecorder> recorder, int width, int height, std::vector<Camera*> cameras,
                Clock clock = RealtimeClock());
    ~CameraInput();
    CameraInput(const CameraInput&) = delete;
    CameraInput& operator=(const CameraInput&) = delete;

    // Stops feeding (no frame after this one); also done by the destructor.
    void Dispose();
    bool Disposed() const { return hook_ == 0; }
    int FramesCommitted() const { return frames_; }

private:
    void CaptureFrame();

    std::shared_ptr<MediaRecorder> recorder_;
    int width_, height_;
    std::vector<Ref<Camera>> cameras_;
    Clock clock_;
    std::unique_ptr<RenderTexture> target_;
    int hook_ = 0;
    int frames_ = 0;
};

}  // namespace engine::media
