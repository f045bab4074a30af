/*
 * Holds the viewport's shown character and runs the steps around its arrival and removal. On
 * arrival, OnCharacterVrmLoaded stores the character, sets up its bones and face, then notifies
 * the load subscribers. On removal, DestroyCharacterVrm stops the performance, destroys the
 * character and leaves the asset release and the caller's callback to UnloadAsync on a later
 * frame. The steps share the displayCharacterVrm reference and check it for null before using it.
 */
#include "app/characters/CharacterVrmDisplayBase.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/FacePlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"
#include "engine/vrm/SoftBone.h"
#include "engine/vrm/VrmSpringBone.h"

namespace mirova {

// cameraDistance and vrmMover are not listed here, because Start derives them from the listed
// camera and from this object.
void CharacterVrmDisplayBase::VisitFields(engine::FieldVisitor& v) {
    SingletonComponent<CharacterVrmDisplayBase>::VisitFields(v);
    v.Field("cameraRotate", cameraRotate);
    v.Field("cameraRotateX", cameraRotateX);
    v.Field("cameraRotateY", cameraRotateY);
    v.Field("cameraPositionMover", cameraPositionMover);
    v.Field("camera", camera);
    v.Field("shadowCamera", shadowCamera);
}

void CharacterVrmDisplayBase::Start() {
    auto* cam = camera.Get();
    // The distance transform is the camera's own transform, so moving it moves the camera itself.
    // It is null without a camera, and until Start has run.
    cameraDistance = engine::Ref<engine::Transform>(cam ? cam->GetTransform() : nullptr);
    vrmMover.Set(GetGameObject()->GetComponent<IVrmMover>());
}

const engine::Subject<bool>& CharacterVrmDisplayBase::OnLoadCompleted() {
    if (!loadCompletedSubject) loadCompletedSubject.emplace();
    return *loadCompletedSubject;
}

void CharacterVrmDisplayBase::MakeCharacterVrmByDisplayCharacterVrm(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews>, AssetPtr) {
    GetGameObject()->SetActive(true);
}

engine::Camera* CharacterVrmDisplayBase::GetCamera() { return camera.Get(); }

CharacterVrm* CharacterVrmDisplayBase::GetCharacterVrm() { return displayCharacterVrm.Get(); }

IPropCharacter* CharacterVrmDisplayBase::GetPropCharacter() { return displayCharacterVrm.Get(); }

void CharacterVrmDisplayBase::SetDisplayCharacterVrm(CharacterVrm* characterVrm) {
    displayCharacterVrm = engine::Ref<CharacterVrm>(characterVrm);
}

void CharacterVrmDisplayBase::RaiseLoadCompleted() {
    if (loadCompletedSubject) loadCompletedSubject->OnNext(true);
}

void CharacterVrmDisplayBase::OnCharacterVrmLoaded(CharacterVrm* characterVrm) {
    // Must come first: the bone and face steps take no argument and read the character from
    // displayCharacterVrm. The stream is raised last so that subscribers find a prepared
    // character.
    SetDisplayCharacterVrm(characterVrm);
    InitializedBone();
    PrepareShadow();
    InitializeFacial();
    RaiseLoadCompleted();
}

void CharacterVrmDisplayBase::InitializedBone() {
    auto* character = displayCharacterVrm.Get();
    auto* object = character ? character->GetCharacterObject() : nullptr;
    if (!object) return;
    engine::Transform* root = character->GetTransform();
    for (const auto& spring : object->GetVRMSpringBones())
        if (auto* s = spring.Get()) s->SetCenter(root);
    for (const auto& soft : object->GetSoftBones()) {
        if (auto* s = soft.Get()) {
            s->SetSimulateSpace(root);
            // Rebuild follows SetSimulateSpace so that it runs with the new space already in
            // place.
            s->Rebuild();
        }
    }
}

void CharacterVrmDisplayBase::InitializeFacial() {
    auto* character = displayCharacterVrm.Get();
    if (!character) return;
    if (auto* face = character->GetFacePlayer()) face->Reset();
}

void CharacterVrmDisplayBase::DestroyCharacterVrm(std::function<void()> onDestroyFinished) {
    auto* character = displayCharacterVrm.Get();
    if (character && !character->GetGameObject()->DestroyPending()) {
        // The performance stops (and raises its stop stream) while the character still exists.
        if (auto* special = character->GetSpecialPlayer()) special->StopTimeLine();
        character->Destroy();
    }
    // Runs even when there is no character or its destroy is already pending, so the callback does
    // not depend on this call destroying anything. The task is not awaited: this method returns
    // before the callback runs.
    UnloadAsync(std::move(onDestroyFinished)).Forget();
}

// Static, with the callback taken by value: the coroutine outlives the call that started it, so it
// keeps its own copy and uses no viewport member.
engine::Task<> CharacterVrmDisplayBase::UnloadAsync(std::function<void()> onDestroyFinished) {
    co_await engine::NextFrame();
    if (UnloadUnusedAssets) {
        engine::Task<> release = UnloadUnusedAssets();
        co_await release;
    }
    if (onDestroyFinished) onDestroyFinished();
}

void CharacterVrmDisplayBase::Hide() { GetGameObject()->SetActive(false); }
void CharacterVrmDisplayBase::Show() { GetGameObject()->SetActive(true); }

void CharacterVrmDisplayBase::HideCamera() {
    if (auto* cam = camera.Get()) cam->GetGameObject()->SetActive(false);
}

void CharacterVrmDisplayBase::ShowCamera() {
    if (auto* cam = camera.Get()) cam->GetGameObject()->SetActive(true);
}

}  // namespace mirova
