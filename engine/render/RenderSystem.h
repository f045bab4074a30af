#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/GpuResources.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Texture;
}  // namespace engine

namespace engine::render {

class SceneRenderer;
class UiRenderer;

// Counts of the last frame's work.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int canvases = 0;
};

// The renderer of an Application: its display and GL context, the GPU copies
// of assets, and the frame hooks. A per-application service; nothing is
// drawn until Init() has made the display.
//
// Each frame, once initialised:
//   Input (order -200)       window events; the screen size follows the window
//   Render (order 0)         every enabled camera by depth, then the canvases
//                            over them, into the offscreen screen target
//   EndOfFrame (order 50)    end-of-frame screen captures (before the tasks
//                            awaiting the end of the frame, at 100)
//   EndOfFrame (order 1000)  the screen target shown in the window
// The screen target keeps the frame until the next frame's render phase, so
// reading the screen back anywhere after rendering gives what was drawn.
class RenderSystem {
public:
    static constexpr int kInputOrder = -200;
    static constexpr int kRenderOrder = 0;
    static constexpr int kCaptureOrder = 50;
    static constexpr int kPresentOrder = 1000;

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The initialised renderer of the running Application, or nullptr.
    static RenderSystem* CurrentOrNull();
    // Throws RenderError when there is none.
    static RenderSystem& Current();

    // Makes the display (window or headless) and starts drawing every frame.
    // Throws RenderError when no GL context can be had; a second call does nothing.
    void Init(const DisplayOptions& options);
    bool Initialized() const { return display_ != nullptr; }
    Display& GetDisplay() { return *display_; }
    bool IsHeadless() const { return display_ && display_->IsHeadless(); }

    // Draws every camera and the canvases (what the render hook does).
    void RenderFrame();
    // Draws one camera into its target now.
    void RenderCamera(Camera& camera);
    void Present();

    int ScreenWidth() const { return screen_.width; }
    int ScreenHeight() const { return screen_.height; }
    // Headless: a new screen size. Window: resizes the window.
    void SetScreenSize(int width, int height);

    // Pixels of the screen target (target nullptr) or a render texture, rows
    // from the top down, RGBA (channels 4) or RGB (3). The rectangle is in
    // pixels from the lower-left corner and is clipped to the target; parts
    // outside read as zero.
    std::vector<std::uint8_t> ReadPixels(RenderTexture* target, int x, int y, int width, int height,
                                         int channels);

    // Runs `fn` in this frame's end-of-frame phase, after rendering (order 50).
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    // Draws `source` (a Texture or RenderTexture; may be nullptr with a
    // material that needs none) over `destination` through `material`
    // ("Unlit" when nullptr). destination nullptr: the output of the camera
    // being drawn, or the whole screen outside a camera.
    void Blit(Object* source, RenderTexture* destination, Material* material);

    // Where a destination-less blit draws while a camera runs its effects.
    void SetCameraOutput(GpuTarget* target, glm::ivec4 viewport) {
        cameraOutput_ = target;
        cameraViewport_ = viewport;
    }
    // A texture every material sees unless it sets its own (0 removes it).
    void SetGlobalTexture(int propertyId, GLuint texture);
    const std::unordered_map<int, GLuint>& GlobalTextures() const { return globalTextures_; }

    GpuResources& Resources() { return *resources_; }
    GpuTarget& ScreenTarget() { return screen_; }
    FrameStats& Stats() { return stats_; }
    const FrameStats& LastFrameStats() const { return lastStats_; }
    // The canvases are drawn over the cameras (on by default).
    void SetDrawUi(bool on) { drawUi_ = on; }

private:
    void EnsureScreenTarget();
    void RunEndOfFrame();
    void UpdateScreenInfo();

    std::unique_ptr<Display> display_;
    std::unique_ptr<GpuResources> resources_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<Material> blitMaterial_;
    GpuTarget screen_;
    std::vector<int> hooks_;
    std::vector<std::function<void()>> endOfFrame_;
    GpuTarget* cameraOutput_ = nullptr;
    glm::ivec4 cameraViewport_{0};
    std::unordered_map<int, GLuint> globalTextures_;
    FrameStats stats_, lastStats_;
    bool drawUi_ = true;
    bool inFrame_ = false;
};

}  // namespace engine::render
