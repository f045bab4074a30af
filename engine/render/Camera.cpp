/*
 * Turns a camera's settings and transform into matrices, converts points between world, viewport
 * and screen space, and keeps the post-render listeners and the current camera. The target's size
 * and the normalised rectangle give the pixel rectangle, whose aspect shapes the projection. World
 * and screen conversions both pass through viewport space, so the two directions stay each other's
 * counterpart. Matrices are rebuilt on every call, so a changed setting takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
Camera* g_current = nullptr;
}

Camera::Camera() = default;

RenderTexture* Camera::TargetTexture() const {
    return target_.Get();
}
void Camera::SetTargetTexture(RenderTexture* texture) {
    target_ = Ref<RenderTexture>(texture);
}

glm::ivec2 Camera::TargetSize() const {
    if (auto* t = target_.Get()) return {t->Width(), t->Height()};
    return {Screen::Width(), Screen::Height()};
}

glm::ivec4 Camera::PixelRect() const {
    glm::ivec2 size = TargetSize();
    // The edges are clamped, not the size, so a rectangle hanging off the target is cut: x -0.5
    // with width 1 covers 0 to 0.5.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect_.x + rect_.z, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.w, 0.0f, 1.0f);
    // Rounding edges instead of widths makes neighbouring viewports meet without gap or overlap.
    // On a target 101 pixels wide, halves split at 50.5, which rounds to 51, giving widths 51 and
    // 50.
    int px0 = static_cast<int>(std::lround(x0 * static_cast<float>(size.x)));
    int py0 = static_cast<int>(std::lround(y0 * static_cast<float>(size.y)));
    int px1 = static_cast<int>(std::lround(x1 * static_cast<float>(size.x)));
    int py1 = static_cast<int>(std::lround(y1 * static_cast<float>(size.y)));
    return {px0, py0, std::max(px1 - px0, 0), std::max(py1 - py0, 0)};
}

float Camera::Aspect() const {
    glm::ivec4 r = PixelRect();
    // An empty rectangle reports 1, which avoids dividing by zero and keeps the projection finite.
    return r.w > 0 && r.z > 0 ? static_cast<float>(r.z) / static_cast<float>(r.w) : 1.0f;
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic_) {
        // These are half-sizes: size 5 at aspect 2 shows 10 units of height and 20 of width.
        float h = orthographicSize_, w = orthographicSize_ * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    // The view axis is -z in GL's view space; the object's forward is +z.
    Transform* t = GetTransform();
    // Only position and rotation are used; the object's scale must not distort the view.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return m * glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    return glm::inverse(CameraToWorldMatrix());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective, clip w is the distance along the view axis, so it is zero for points in the
    // camera's own plane; those skip the divide. Points behind the camera still convert, and their
    // negative z tells them apart.
    glm::vec3 ndc = std::abs(clip.w) > 1e-12f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    glm::mat4 proj = ProjectionMatrix();
    // The depth along the view axis picks the point's clip-space z.
    glm::vec4 onAxis = proj * glm::vec4(0, 0, -vp.z, 1);
    float ndcZ = std::abs(onAxis.w) > 1e-12f ? onAxis.z / onAxis.w : onAxis.z;
    // Undoes the projection from normalised device coordinates: viewport 0..1 maps back to -1..1,
    // so 0.5 is the centre. The divide by w that follows is what restores real view-space units in
    // perspective.
    glm::vec4 view = glm::inverse(proj) * glm::vec4(vp.x * 2 - 1, vp.y * 2 - 1, ndcZ, 1);
    view /= view.w;
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(glm::vec3(view), 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::ivec4 r = PixelRect();
    // At least one pixel each way, so an empty rectangle can't cause a division by zero.
    float w = static_cast<float>(std::max(r.z, 1)), h = static_cast<float>(std::max(r.w, 1));
    return {(s.x - static_cast<float>(r.x)) / w, (s.y - static_cast<float>(r.y)) / h, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    glm::ivec4 r = PixelRect();
    return {static_cast<float>(r.x) + v.x * static_cast<float>(r.z),
            static_cast<float>(r.y) + v.y * static_cast<float>(r.w), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    // Two depths under the same viewport point give the direction, which serves both projections:
    // rays fan out in perspective and run parallel in orthographic. The origin lies on the near
    // plane.
    glm::vec3 a = ViewportToWorldPoint({vp.x, vp.y, near_});
    glm::vec3 b = ViewportToWorldPoint({vp.x, vp.y, near_ + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    glm::vec3 v = ScreenToViewportPoint({s.x, s.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::Render() {
    if (auto* rs = render::RenderSystem::CurrentOrNull()) rs->RenderCamera(*this);
}

int Camera::AddPostRenderListener(std::function<void(Camera&)> listener) {
    int id = nextListener_++;
    postRender_.emplace_back(id, std::move(listener));
    return id;
}

void Camera::RemovePostRenderListener(int id) {
    // An id that isn't registered removes nothing.
    postRender_.erase(
        std::remove_if(postRender_.begin(), postRender_.end(), [&](auto& p) { return p.first == id; }),
        postRender_.end());
}

void Camera::NotifyPostRender() {
    // Because the loop runs over a copy, a listener added during the pass first runs next time,
    // and one removed during it still gets this call.
    auto listeners = postRender_;  // a listener may remove itself
    for (auto& [id, fn] : listeners) fn(*this);
}

Camera* Camera::Main() {
    for (auto* c : GameObject::FindObjectsOfType<Camera>())
        if (c->Enabled() && c->GetGameObject()->Tag() == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (auto* c : GameObject::FindObjectsOfType<Camera>())
        if (c->Enabled()) out.push_back(c);
    // Stability matters: cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    return out;
}

Camera* Camera::Current() {
    return g_current;
}
void Camera::SetCurrent(Camera* camera) {
    g_current = camera;
}

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView_);
    v.Field("nearClipPlane", near_);
    v.Field("farClipPlane", far_);
    v.Field("orthographic", orthographic_);
    v.Field("orthographicSize", orthographicSize_);
    v.Field("rect", rect_);
    v.Field("clearFlags", clearFlags_);
    v.Field("backgroundColor", backgroundColor_);
    v.Field("depth", depth_);
    v.Field("cullingMask", cullingMask_);
    v.Field("targetTexture", target_);
    v.Field("depthTextureMode", depthTextureMode_);
}

}  // namespace engine
