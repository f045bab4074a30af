/*
 * Turns two canvas markers into world positions and slides its own object between them. Each
 * position comes from a camera ray through the marker's screen point, mirrored in x and y.
 * PrepareVrmPositionToCharacterHeadPosition has to run before either glide, because the stored
 * places are zero until then. The glide methods only record start, target and a zeroed clock;
 * Update does the moving, frame by frame.
 */
#include "app/home/display/HomeCharacterVrmCameraMover.h"

#include <algorithm>
#include <cmath>

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/home/views/HomeCanvas.h"
#include "app/ui/MainCamera.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace mirova {

namespace {
// Fast start, slow finish: at t = 0.5 it gives 1 - 0.5 * 0.5 = 0.75, and 0 and 1 map to
// themselves.
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
}  // namespace

engine::Camera* HomeCharacterVrmCameraMover::GetMoverCamera() const {
    if (auto* cam = camera.Get()) return cam;
    auto* main = CommonDataProvider::Instance().MainCamera.Get();
    return main ? main->GetCamera() : nullptr;
}

glm::vec3 HomeCharacterVrmCameraMover::GetWorldPositionFromRectPosition(const engine::RectTransform& rect,
                                                                        float depth) {
    auto* cam = GetMoverCamera();
    if (!cam) return glm::vec3(0);
    auto* camTransform = cam->GetTransform();
    // The camera is moved only for the cast, so its place is kept here and put back on hit and
    // miss alike.
    const glm::vec3 remembered = camTransform->Position();
    camTransform->SetPosition({remembered.x, remembered.y, depth});

    const glm::mat4& m = rect.LocalToWorldMatrix();
    const glm::vec3 origin(m[3]);
    // The first two matrix columns are the rect's x and y axes in world space, so their cross
    // product is the plane's normal. Its length does not matter to t, as it cancels in the
    // division.
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(origin);
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    glm::vec3 hit(0);
    const float facing = glm::dot(normal, ray.direction);
    // A ray parallel to the plane would divide by about zero, and a negative t means the plane
    // lies behind the ray's start; both leave the hit at zero.
    if (std::abs(facing) > 1e-6f) {
        const float t = glm::dot(normal, origin - ray.origin) / facing;
        if (t >= 0) hit = ray.GetPoint(t);
    }
    camTransform->SetPosition(remembered);
    return hit;
}

glm::vec3 HomeCharacterVrmCameraMover::MakeDefaultPosition() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* marker = canvas ? canvas->GetCharacterHeadPosition() : nullptr;
    if (!marker) {
        engine::Log::Warning("the home canvas's head marker is missing");
        return {0, 0, DEFAULT_POSITION_Z};
    }
    const glm::vec3 p = GetWorldPositionFromRectPosition(*marker, DEFAULT_POSITION_Z);
    // The object goes to the mirrored point and the hit's own z is dropped: a hit at (0.3, 1.2)
    // gives (-0.3, -1.2, 2.5).
    return {-p.x, -p.y, DEFAULT_POSITION_Z};
}

glm::vec3 HomeCharacterVrmCameraMover::MakeCharacterViewPosition() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* marker = canvas ? canvas->GetCharacterVrmScalePosition() : nullptr;
    if (!marker) {
        engine::Log::Warning("the home canvas's character-view marker is missing");
        return {0, 0, CAMERA_VIEW_POSITION_Z};
    }
    const glm::vec3 p = GetWorldPositionFromRectPosition(*marker, CAMERA_VIEW_POSITION_Z);
    return {-p.x, -p.y, CAMERA_VIEW_POSITION_Z};
}

glm::vec3 HomeCharacterVrmCameraMover::PrepareVrmPositionToCharacterHeadPosition() {
    // Ends a running glide, which would otherwise overwrite the position set below on the next
    // Update.
    moving_ = false;
    if (!initialized) {
        defaultPosition = MakeDefaultPosition();
        cameraViewPosition = MakeCharacterViewPosition();
        initialized = true;
        GetTransform()->SetPosition(defaultPosition);
        return defaultPosition;
    }
    GetTransform()->SetPosition(cameraViewPosition);
    return cameraViewPosition;
}

void HomeCharacterVrmCameraMover::MoveToDefaultPosition() {
    MoveTo(defaultPosition);
}

void HomeCharacterVrmCameraMover::MoveToCharacterViewPosition() {
    glm::vec3 lift(0);
    auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get();
    auto* character = display ? display->GetCharacterVrm() : nullptr;
    auto* head = character ? character->GetHeadPositionObject() : nullptr;
    auto* foot = character ? character->GetFootPositionObject() : nullptr;
    // The whole head-to-foot vector is subtracted, so a sideways offset counts too. With the head
    // at y 1.4 and the foot at 0.1 the target drops by 1.3; if either is missing it stays
    // unshifted.
    if (head && foot) lift = head->GetTransform()->Position() - foot->GetTransform()->Position();
    MoveTo(cameraViewPosition - lift);
}

void HomeCharacterVrmCameraMover::MoveTo(const glm::vec3& target) {
    // Starting from the present position lets a new glide take over from an unfinished one without
    // a jump.
    from_ = GetTransform()->Position();
    to_ = target;
    elapsed_ = 0;
    moving_ = true;
}

void HomeCharacterVrmCameraMover::Update() {
    if (!moving_) return;
    elapsed_ += engine::Time::DeltaTime();
    // The clamp keeps a long frame from overshooting: 1.2 seconds elapsed still gives t = 1, which
    // lands on the target and ends the glide.
    const float t = std::clamp(elapsed_ / MOVE_DURATION, 0.0f, 1.0f);
    GetTransform()->SetPosition(from_ + (to_ - from_) * OutQuad(t));
    if (t >= 1.0f) moving_ = false;
}

void HomeCharacterVrmCameraMover::VisitFields(engine::FieldVisitor& v) {
    v.Field("camera", camera);
}

}  // namespace mirova
