/*
 * Casts a ray from an aiming point each frame and shows either the selecting point on a detected
 * plane or the finding square in front of the camera. Awake and Initialize set the aiming point,
 * Update casts from it, and SetCurrentState stores the state, swaps the two marks and raises the
 * matching stream. Before Initialize a hit already counts, but a miss only hides the finding
 * square.
 */
#include "app/shooting/ar/ARFocusSquare.h"

#include <vector>

#include "engine/ar/ARRaycastHit.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace mirova {

const engine::Subject<bool>& ARFocusSquare::OnFindingPlaneChanged() {
    // A stream that was never asked for does not exist, and SetCurrentState and OnDestroy skip it.
    // States set before the first call are therefore not delivered.
    if (!findPlaneSubject) findPlaneSubject.emplace();
    return *findPlaneSubject;
}

const engine::Subject<bool>& ARFocusSquare::OnFoundPlaneChanged() {
    if (!foundPlaneSubject) foundPlaneSubject.emplace();
    return *foundPlaneSubject;
}

void ARFocusSquare::SetCurrentState(State state) {
    m_State = state;
    auto* finding = m_FindingSquare.Get();
    auto* selecting = m_SelectingPoint.Get();
    if (state == State::Found) {
        if (finding) finding->SetActive(false);
        if (selecting) selecting->SetActive(true);
        if (foundPlaneSubject) foundPlaneSubject->OnNext(true);
    } else {
        if (finding) finding->SetActive(true);
        if (selecting) selecting->SetActive(false);
        if (findPlaneSubject) findPlaneSubject->OnNext(true);
    }
}

void ARFocusSquare::UpdateCenter() {
    // A custom point is used as given, otherwise half the screen size: 1080 by 1920 with the
    // default distance gives (540, 960, 0.5).
    if (isCustom)
        center = glm::vec3(customCenterPosition.x, customCenterPosition.y, findingSquareDist);
    else
        center = glm::vec3(static_cast<float>(engine::Screen::Width()) * 0.5f,
                           static_cast<float>(engine::Screen::Height()) * 0.5f, findingSquareDist);
    // Update compares against this value and recomputes the centre only after a turn, when the
    // screen's width and height may have swapped.
    _deviceOrientation = DeviceOrientationSource::Current();
}

void ARFocusSquare::Awake() {
    UpdateCenter();
}

void ARFocusSquare::Initialize() {
    UpdateCenter();
    SetCurrentState(State::Finding);
    trackingInitialized = true;
}

void ARFocusSquare::SetActive(bool flag) {
    auto* go = GetGameObject();
    if (go->ActiveSelf() != flag) go->SetActive(flag);
}

void ARFocusSquare::SetCustomCenterPosition(const glm::vec3& pos) {
    customCenterPosition = pos;
    isCustom = true;
    // Set here too, so that the new aim holds at once and not only after the next turn of the
    // device.
    center = glm::vec3(pos.x, pos.y, findingSquareDist);
    _deviceOrientation = DeviceOrientationSource::Current();
}

glm::vec3 ARFocusSquare::GetARAnchorPosition() const {
    auto* selecting = m_SelectingPoint.Get();
    // The origin is also the answer when there is no selecting point.
    return selecting ? selecting->GetTransform()->Position() : glm::vec3(0.0f);
}

void ARFocusSquare::Update() {
    if (DeviceOrientationSource::Current() != _deviceOrientation) UpdateCenter();

    std::vector<engine::ar::ARRaycastHit> hits;
    auto* raycast = m_ARRaycastManager.Get();
    if (raycast && raycast->Raycast(glm::vec2(center.x, center.y), hits,
                                    engine::ar::TrackableType::PlaneWithinPolygon)) {
        // The point is moved before SetCurrentState shows it, so it does not appear at its old
        // place. Reading the front hit relies on a successful cast having filled the list.
        if (auto* selecting = m_SelectingPoint.Get())
            selecting->GetTransform()->SetPositionAndRotation(hits.front().pose.position,
                                                              hits.front().pose.rotation);
        SetCurrentState(State::Found);
        return;
    }
    if (!trackingInitialized) {
        if (auto* finding = m_FindingSquare.Get()) finding->SetActive(false);
        return;
    }
    SetCurrentState(State::Finding);
    auto* camera = arCamera.Get();
    auto* finding = m_FindingSquare.Get();
    if (!camera || !finding) return;
    auto* cameraTransform = camera->GetTransform();
    // Only while the camera looks down: above the horizon the square stays where it was.
    if (glm::dot(cameraTransform->Forward(), glm::vec3(0, -1, 0)) <= 0.0f) return;
    const glm::vec3 position = camera->ScreenToWorldPoint(glm::vec3(center.x, center.y, findingSquareDist));
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 toSquare = position - cameraTransform->Position();
    // The double cross product drops the height and turns the direction round, so the square's
    // forward lies level and points back towards the camera: a toSquare of (0.3, -0.4, 0) gives
    // (-0.3, 0, 0).
    const glm::vec3 forward = glm::cross(glm::cross(toSquare, up), up);
    auto* t = finding->GetTransform();
    t->SetPosition(position);
    // With the square straight below the camera this vector has no length and cannot be
    // normalised, so the square keeps its last rotation.
    if (glm::dot(forward, forward) > 1e-12f) t->LookAt(position + glm::normalize(forward), up);
}

void ARFocusSquare::OnDestroy() {
    if (findPlaneSubject) findPlaneSubject->OnCompleted();
    if (foundPlaneSubject) foundPlaneSubject->OnCompleted();
}

void ARFocusSquare::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_FindingSquare", m_FindingSquare);
    v.Field("m_SelectingPoint", m_SelectingPoint);
    v.Field("m_ARRaycastManager", m_ARRaycastManager);
    v.Field("arCamera", arCamera);
    v.Field("isCustom", isCustom);
    v.Field("findingSquareDist", findingSquareDist);
    v.Field("customCenterPosition", customCenterPosition);
}

}  // namespace mirova
