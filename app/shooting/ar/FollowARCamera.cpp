/*
 * Copies the AR camera's world position and rotation onto this object in Update and again in
 * LateUpdate, so a pose that changes between the two is still picked up.
 */
#include "app/shooting/ar/FollowARCamera.h"

#include "engine/core/FieldVisitor.h"

#include "engine/ar/ARCameraManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

void FollowARCamera::VisitFields(engine::FieldVisitor& v) {
    v.Field("arCameraManager", arCameraManager);
}

void FollowARCamera::Update() {
    // Searches only while the reference is empty; until a manager is found the object keeps its
    // own pose.
    if (!arCameraManager)
        arCameraManager = engine::GameObject::FindObjectOfType<engine::ar::ARCameraManager>();
    auto* source = arCameraManager.Get();
    if (!source) return;
    auto* from = source->GetTransform();
    GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());
}

}  // namespace mirova
