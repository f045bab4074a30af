/*
 * Tracks plane detection as a three-step state. OnEnable resets the session and subscribes to
 * plane changes, a change that adds planes sets Found and hides the point clouds, and AddCharacter
 * sets Completed and stops the tagged objects from drawing. The subscription lasts until
 * OnDisable.
 */
#include "app/shooting/ar/ARController.h"

#include <vector>

#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARPointCloudManager.h"
#include "engine/ar/ARSession.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace mirova {

void ARController::SetActive(bool active) {
    GetGameObject()->SetActive(active);
}

void ARController::ResetSession() {
    if (auto* session = arSession.Get()) session->Reset();
    m_State = State::Finding;
    if (auto* hit = m_HitTransform.Get()) hit->SetLocalScale(glm::vec3(1.0f));
}

void ARController::AddCharacter() {
    m_State = State::Completed;
    // Matches are collected first and changed afterwards, so nothing is altered while the visit
    // runs. The visitor hands out const objects, hence the cast.
    std::vector<engine::GameObject*> tagged;
    engine::GameObject::VisitAll(false, [&](const engine::GameObject& go) {
        if (go.Tag() == PLANE_TAG) tagged.push_back(const_cast<engine::GameObject*>(&go));
        return true;
    });
    for (auto* go : tagged)
        if (auto* renderer = go->GetComponentInChildren<engine::Renderer>(true)) renderer->SetEnabled(false);
}

void ARController::OnEnable() {
    ResetSession();
    // Comes before the early return, so that no old subscription survives when the plane manager
    // is missing.
    planesChanged_.Dispose();
    auto* planes = m_ARPlaneManager.Get();
    if (!planes) return;
    engine::Ref<ARController> self(this);
    planesChanged_ =
        planes->PlanesChanged().Subscribe([self](const engine::ar::ARPlanesChangedEventArgs& args) {
            auto* s = self.Get();
            // Changes that bring no new plane leave the state as it is.
            if (!s || args.added.empty()) return;
            s->m_State = State::Found;
            // Reaches only the clouds tracked at this moment.
            if (auto* clouds = s->m_ARPointCloudManager.Get())
                for (auto* cloud : clouds->Trackables()) cloud->GetGameObject()->SetActive(false);
            // Planes carry no colliders here, so nothing under the focus ray needs switching off.
        });
}

void ARController::OnDisable() {
    planesChanged_.Dispose();
}

void ARController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_HitTransform", m_HitTransform);
    v.Field("m_ARPlaneManager", m_ARPlaneManager);
    v.Field("m_ARPointCloudManager", m_ARPointCloudManager);
    v.Field("arSession", arSession);
}

}  // namespace mirova
