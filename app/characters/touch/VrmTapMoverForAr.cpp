/*
 * Casts the tap's screen point against the detected planes and moves the character root to the
 * first hit that qualifies. The factory fills in the display and the ray-cast manager; Invoke
 * reads both at each tap and does nothing when the manager or the character root is missing.
 */
#include "app/characters/touch/VrmTapMoverForAr.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/VrmFacing.h"
#include "engine/ar/ARPlane.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace mirova {

std::unique_ptr<VrmTapMoverForAr> VrmTapMoverForAr::Instance(ICharacterVrmDisplay* characterVrmDisplay,
                                                             engine::ar::ARRaycastManager* arRaycastManager) {
    std::unique_ptr<VrmTapMoverForAr> mover(new VrmTapMoverForAr());
    mover->characterVrmDisplay.Set(characterVrmDisplay);
    mover->arRaycastManager = engine::Ref<engine::ar::ARRaycastManager>(arRaycastManager);
    return mover;
}

// Without a camera the root's current rotation is returned, so a tap then moves the character but
// does not turn it.
glm::quat VrmTapMoverForAr::MakeLookRotation(ICharacterVrmDisplay* vrm) const {
    engine::Transform* root = CharacterRootOf(vrm);
    engine::Camera* camera = vrm ? vrm->GetCamera() : nullptr;
    if (!root) return glm::quat(1, 0, 0, 0);
    if (!camera) return root->Rotation();
    return YawRotationTowards(root->Position(), camera->GetTransform()->Position());
}

void VrmTapMoverForAr::Invoke(const TapGesture& gesture) {
    if (!arRaycastManager) return;
    if (!arRaycastManager->Raycast(glm::vec2(gesture.FocusX(), gesture.FocusY()), hitResults,
                                   engine::ar::TrackableType::PlaneWithinPolygon))
        return;
    for (const auto& hit : hitResults) {
        const engine::ar::ARPlane* plane = hit.Plane();
        // Skips the hit instead of giving up: a wall in front of the floor must not block the
        // placement, so the search goes on to the hits behind it.
        if (!plane || plane->Alignment() != engine::ar::PlaneAlignment::HorizontalUp) continue;
        ICharacterVrmDisplay* display = characterVrmDisplay.Get();
        engine::Transform* root = CharacterRootOf(display);
        if (!root) return;
        // The facing comes from where the character stands before it moves.
        const glm::quat facing = MakeLookRotation(display);
        root->SetPositionAndRotation(hit.pose.position, facing);
        return;
    }
}

}  // namespace mirova
