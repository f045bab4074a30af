/*
 * Measures, once per tracked camera frame, how far away people and detected planes are, and packs
 * the result into textures. OnARFrame picks a grid size from the requested modes and the screen,
 * Sweep casts one ray per texel and fills a float array with depths, and WriteDepth encodes these
 * into pixels. A depth of 0 means "nothing here" throughout, so real hits are kept above it. The
 * texture getters add their own conditions, so a texture may exist and still be withheld.
 */
#include "engine/ar/AROcclusionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/ar/ARPlaneManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Texture.h"

namespace engine::ar {
namespace {

// Replacing the texture destroys the old one, so a pointer taken from a getter holds only until
// the size changes.
void EnsureTexture(std::unique_ptr<Texture>& texture, glm::ivec2 size) {
    if (!texture || texture->Width() != size.x || texture->Height() != size.y) {
        texture = std::make_unique<Texture>(size.x, size.y, TextureFormat::RGBA8);
        texture->SetName("AR occlusion");
        // Point filtering keeps each texel's own depth: blended halfway with an empty neighbour,
        // 2000 mm would read as 1000 mm.
        texture->SetFilterMode(Texture::FilterMode::Point);
    }
}

// Packs metres as 16-bit millimetres: 1.234 m becomes 1234, stored as R 4 and G 210 (4 × 256 +
// 210). Anything beyond 65.535 m is held at that value so the high byte cannot wrap.
void WriteDepth(std::uint8_t* px, float metres) {
    if (metres <= 0.0f) {
        px[0] = px[1] = px[2] = px[3] = 0;
        return;
    }
    const auto mm = static_cast<std::uint32_t>(std::min(65535.0f, std::round(metres * 1000.0f)));
    px[0] = static_cast<std::uint8_t>(mm >> 8);
    px[1] = static_cast<std::uint8_t>(mm & 0xff);
    px[2] = 0;
    px[3] = 255;
}

// Measures one value per texel of a grid laid over the camera's viewport.
// Points at a fixed depth in front of the camera are an affine function of
// the viewport position (for either projection), so the rays come from three
// unprojected corners instead of a matrix inversion per texel.
template <class Measure>
void Sweep(const Camera& camera, glm::ivec2 size, std::vector<float>& out, Measure&& measure) {
    // Starts from all zeros, so a texel whose ray meets nothing needs no write.
    out.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0.0f);
    const float nearDepth = camera.NearClipPlane();
    // The second depth only gives each ray its direction, so its distance from the near plane is
    // arbitrary as long as it is not zero.
    const float farDepth = nearDepth + 1.0f;
    const glm::vec3 o00 = camera.ViewportToWorldPoint({0, 0, nearDepth});
    const glm::vec3 oU = camera.ViewportToWorldPoint({1, 0, nearDepth}) - o00;
    const glm::vec3 oV = camera.ViewportToWorldPoint({0, 1, nearDepth}) - o00;
    const glm::vec3 f00 = camera.ViewportToWorldPoint({0, 0, farDepth});
    const glm::vec3 fU = camera.ViewportToWorldPoint({1, 0, farDepth}) - f00;
    const glm::vec3 fV = camera.ViewportToWorldPoint({0, 1, farDepth}) - f00;
    const glm::vec3 eye = camera.GetTransform()->Position();
    const glm::vec3 forward = camera.GetTransform()->Forward();
    // The half-texel offsets below aim each ray through the middle of its texel: 4 rows give v =
    // 0.875, 0.625, 0.375 and 0.125.
    for (int row = 0; row < size.y; ++row) {
        // Rows run from the top of the viewport down.
        const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(size.y);
        for (int col = 0; col < size.x; ++col) {
            const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(size.x);
            const glm::vec3 origin = o00 + u * oU + v * oV;
            const Ray ray{origin, glm::normalize(f00 + u * fU + v * fV - origin)};
            if (auto t = measure(ray)) {
                // The ray starts on the near plane and may be slanted, so its length is not the
                // depth. A hit 3 m along a ray 60° off the axis, with the near plane at 0.1 m, has
                // depth 0.1 + 3 × 0.5 = 1.6 m.
                const float depth = glm::dot(ray.GetPoint(*t) - eye, forward);
                // The 1 mm floor keeps a very close hit from being read as an empty texel.
                out[static_cast<size_t>(row) * static_cast<size_t>(size.x) + static_cast<size_t>(col)] =
                    std::max(depth, 1e-3f);
            }
        }
    }
}

}  // namespace

AROcclusionManager::AROcclusionManager() = default;
AROcclusionManager::~AROcclusionManager() = default;

// On a 1920 × 1080 screen Fastest gives 240 × 135, Medium 480 × 270 and Best 960 × 540. An enabled
// mode never yields less than 1 × 1, so a zero width reliably means disabled. A new mode needs its
// own case, because the divisor starts at 0.
glm::ivec2 AROcclusionManager::SizeFor(OcclusionMode mode, glm::ivec2 screen) {
    int divisor = 0;
    switch (mode) {
        case OcclusionMode::Disabled:
            return {0, 0};
        case OcclusionMode::Fastest:
            divisor = 8;
            break;
        case OcclusionMode::Medium:
            divisor = 4;
            break;
        case OcclusionMode::Best:
            divisor = 2;
            break;
    }
    return {std::max(1, screen.x / divisor), std::max(1, screen.y / divisor)};
}

bool AROcclusionManager::SubsystemRunning() const {
    return running_;
}

Texture* AROcclusionManager::HumanStencilTexture() const {
    return running_ && requestedHumanStencilMode != OcclusionMode::Disabled ? humanStencil_.get() : nullptr;
}

Texture* AROcclusionManager::HumanDepthTexture() const {
    return running_ && requestedHumanDepthMode != OcclusionMode::Disabled ? humanDepthTexture_.get()
                                                                          : nullptr;
}

// Not tied to running_, so it works without human segmentation and keeps the last measurement
// while tracking is lost.
Texture* AROcclusionManager::PlaneDepthTexture() const {
    return planeOcclusion && IsActiveAndEnabled() ? planeDepthTexture_.get() : nullptr;
}

void AROcclusionManager::OnEnable() {
    ARSystem::Current().AddListener(this, ARSystem::kOcclusionOrder);
}

void AROcclusionManager::OnDisable() {
    // Makes both human texture getters return nullptr at once, without waiting for another frame.
    running_ = false;
    if (auto* system = ARSystem::CurrentOrNull()) system->RemoveListener(this);
}

void AROcclusionManager::VisitFields(FieldVisitor& v) {
    v.Field("requestedHumanStencilMode", requestedHumanStencilMode);
    v.Field("requestedHumanDepthMode", requestedHumanDepthMode);
    v.Field("planeOcclusion", planeOcclusion);
    v.Field("planeDepthMode", planeDepthMode);
}

void AROcclusionManager::OnARFrame(ARProvider& provider) {
    const bool tracking = provider.State() == ARSessionState::SessionTracking;
    const Camera* camera = GetGameObject()->GetComponent<Camera>();
    // Set before the early return below, so losing tracking also withholds the human textures
    // although their contents are kept.
    running_ = tracking && provider.SupportsHumanSegmentation() && camera && IsActiveAndEnabled();
    if (!camera || !tracking) return;  // keep the last measurement until tracking resumes
    const glm::ivec2 screen(camera->PixelWidth(), camera->PixelHeight());

    if (running_) {
        // One sweep serves both textures, so the finer mode decides: stencil Fastest with depth
        // Best measures both at the Best size. A disabled mode counts as 0 × 0, and the sweep is
        // skipped only when both are disabled.
        humanSize_ =
            glm::max(SizeFor(requestedHumanStencilMode, screen), SizeFor(requestedHumanDepthMode, screen));
        if (humanSize_.x > 0) {
            Sweep(*camera, humanSize_, humanDepth_,
                  [&](const Ray& ray) { return provider.RaycastPeople(ray); });
            EnsureTexture(humanStencil_, humanSize_);
            EnsureTexture(humanDepthTexture_, humanSize_);
            auto stencil = humanStencil_->MutablePixels();
            auto depth = humanDepthTexture_->MutablePixels();
            for (size_t i = 0; i < humanDepth_.size(); ++i) {
                const std::uint8_t v = humanDepth_[i] > 0.0f ? 255 : 0;
                std::fill_n(stencil.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, v);
                WriteDepth(depth.data() + i * 4, humanDepth_[i]);
            }
        }
    } else {
        humanStencil_.reset();
        humanDepthTexture_.reset();
        humanDepth_.clear();
        humanSize_ = {0, 0};
    }

    if (planeOcclusion) {
        planeSize_ = SizeFor(planeDepthMode, screen);
        if (planeSize_.x > 0) {
            // Looked up once per frame, because the function below runs for every texel.
            auto managers = GameObject::FindObjectsOfType<ARPlaneManager>();
            Sweep(*camera, planeSize_, planeDepth_, [&](const Ray& ray) -> std::optional<float> {
                // Keeps the nearest hit over all managers' planes, since that one hides what lies
                // behind it. Only hits inside the outline count, so the empty corners of a
                // bounding rectangle hide nothing.
                std::optional<float> best;
                for (auto* manager : managers)
                    for (auto* plane : manager->Trackables())
                        if (auto hit = plane->Raycast(ray, TrackableType::PlaneWithinPolygon);
                            hit && (!best || hit->distance < *best))
                            best = hit->distance;
                return best;
            });
            EnsureTexture(planeDepthTexture_, planeSize_);
            auto px = planeDepthTexture_->MutablePixels();
            for (size_t i = 0; i < planeDepth_.size(); ++i) WriteDepth(px.data() + i * 4, planeDepth_[i]);
        }
    } else {
        planeDepthTexture_.reset();
        planeDepth_.clear();
        planeSize_ = {0, 0};
    }
}

}  // namespace engine::ar
