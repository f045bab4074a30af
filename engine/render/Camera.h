#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Bit flags: what extra textures the camera renders for its effects.
enum class DepthTextureMode { None = 0, Depth = 1 };

// A view of the scene. It draws the renderers on the layers of its culling
// mask into its target (the screen, or a render texture), inside its
// viewport rectangle, after the cameras of lower depth. It looks along its
// object's +z with +y up.
//
// Screen points are in pixels of the target from its lower-left corner; their
// z is the distance in front of the camera along its view axis. Viewport
// points are 0..1 across the camera's rectangle.
class Camera : public Component {
public:
    Camera();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float OrthographicSize() const { return orthographicSize_; }  // half the view's height
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Normalised viewport (x, y, width, height) within the target.
    const glm::vec4& Rect() const { return rect_; }
    void SetRect(const glm::vec4& r) { rect_ = r; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    // Also the colour for Skybox, as there is no sky.
    const glm::vec4& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const glm::vec4& c) { backgroundColor_ = c; }
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    RenderTexture* TargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    int GetDepthTextureMode() const { return depthTextureMode_; }
    void SetDepthTextureMode(int modeBits) { depthTextureMode_ = modeBits; }
    void AddDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ |= static_cast<int>(mode); }

    // The target's size in pixels (the screen's without a target texture).
    glm::ivec2 TargetSize() const;
    // The viewport in target pixels (x, y, width, height).
    glm::ivec4 PixelRect() const;
    int PixelWidth() const { return PixelRect().z; }
    int PixelHeight() const { return PixelRect().w; }
    float Aspect() const;

    glm::mat4 ProjectionMatrix() const;
    // World to view space, the view looking down -z as OpenGL expects.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point, for picking.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Draws this camera now into its target (cameras are otherwise drawn
    // once a frame by the renderer). Does nothing without a renderer.
    void Render();

    // Called after each time this camera has drawn (its effects included).
    int AddPostRenderListener(std::function<void(Camera&)> listener);
    void RemovePostRenderListener(int id);
    void NotifyPostRender();

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Enabled cameras of active objects, in drawing order (depth, then hierarchy).
    static std::vector<Camera*> AllCameras();
    // The camera being drawn (inside effects and post-render listeners), or nullptr.
    static Camera* Current();
    static void SetCurrent(Camera* camera);

    void VisitFields(FieldVisitor& v) override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    glm::vec4 rect_{0, 0, 1, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    float depth_ = 0.0f;
    int cullingMask_ = LayerMask::kEverything;
    Ref<RenderTexture> target_;
    int depthTextureMode_ = 0;
    std::vector<std::pair<int, std::function<void(Camera&)>>> postRender_;
    int nextListener_ = 1;
};

}  // namespace engine
