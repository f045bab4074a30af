/*
 * Moves the camera rig by the difference between two world points: the one under the fingers when
 * the drag began and the one under them now. GenerateGesturePosition finds such a point, and
 * Invoke stores it on Began and compares against it on later updates.
 */
#include "app/characters/touch/VrmDoubleTapMover.h"

#include <cmath>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/GestureRecognizerState.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

VrmDoubleTapMover::VrmDoubleTapMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

glm::vec3 VrmDoubleTapMover::GenerateGesturePosition(const DoubleTapGesture& gesture) const {
    ICharacterVrmDisplay* display = characterVrmDisplay.Get();
    engine::Camera* camera = display ? display->GetCamera() : nullptr;
    auto* upper = CommonUpperLayerCanvasBehaviour::Instance(false);
    engine::RectTransform* rect = upper ? upper->GetRectTransform() : nullptr;
    if (!camera || !rect) return glm::vec3(0.0f);
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(gesture.FocusX(), gesture.FocusY()));
    const glm::vec3 normal = rect->TransformDirection(glm::vec3(0, 0, 1));
    const float denom = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(denom) < 1e-6f) return glm::vec3(0.0f);
    // Distance along the ray to the plane: from z = -3 looking along +z at a plane at z = 0, t is
    // 3.
    const float t = glm::dot(rect->Position() - ray.origin, normal) / denom;
    // Written as a negation so that NaN is rejected along with a plane behind the camera.
    if (!(t >= 0.0f) || !std::isfinite(t)) return glm::vec3(0.0f);
    return ray.GetPoint(t);
}

void VrmDoubleTapMover::Invoke(const DoubleTapGesture& gesture) {
    const glm::vec3 p = GenerateGesturePosition(gesture);
    if (gesture.State() == static_cast<int>(GestureRecognizerState::Began)) beganGesturePosition = p;
    ICharacterVrmDisplay* display = characterVrmDisplay.Get();
    engine::Transform* node = display ? display->GetCameraPositionTransform() : nullptr;
    if (!node) return;
    const glm::vec3 t = node->Position();
    // The node moves against the fingers: with an anchor x of 1.0 and a current x of 1.2, it
    // shifts by -0.2. On the Began update both points are equal, so x and y stay put.
    node->SetPosition(
        glm::vec3(beganGesturePosition.x - p.x + t.x, beganGesturePosition.y - p.y + t.y, 0.0f));
}

void VrmDoubleTapMover::ResetPosition() {
    ICharacterVrmDisplay* display = characterVrmDisplay.Get();
    if (engine::Transform* node = display ? display->GetCameraPositionTransform() : nullptr)
        node->SetPosition(DEFAULT_POSITION);
}

}  // namespace mirova
