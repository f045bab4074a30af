#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/IVrmMover.h"
#include "app/characters/props/IPropCharacterDisplay.h"
#include "app/frame/InterfaceRef.h"
#include "app/frame/SingletonComponent.h"
#include "engine/core/Transform.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace engine {
class Camera;
}

namespace mirova {

class CharacterVrm;

// The character viewport every scene's viewport is built on: it holds the
// camera rig and the shown character, prepares a newly loaded character,
// publishes the load-completed stream, destroys the character and then
// releases what nothing uses any more, and finds the touch mover on its own
// object. One per scene, reached with Instance(false).
class CharacterVrmDisplayBase : public SingletonComponent<CharacterVrmDisplayBase>,
                                public ICharacterVrmDisplay,
                                public IPropCharacterDisplay {
public:
    // True once a loaded character has been prepared. Made on the first read;
    // a load that completes before that raises nothing.
    const engine::Subject<bool>& OnLoadCompleted();

    // The base only shows the viewport; the scene viewports make the character.
    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset) override;
    engine::Transform* GetCameraDistanceTransform() final { return cameraDistance.Get(); }
    engine::Transform* GetCameraRotateTransform() final { return cameraRotate.Get(); }
    engine::Transform* GetCameraRotateXTransform() final { return cameraRotateX.Get(); }
    engine::Transform* GetCameraRotateYTransform() final { return cameraRotateY.Get(); }
    engine::Transform* GetCameraPositionTransform() final { return cameraPositionMover.Get(); }
    engine::Camera* GetCamera() final;
    CharacterVrm* GetCharacterVrm() final;
    bool HasVrmMover() final { return vrmMover.Get() != nullptr; }
    IVrmMover* GetVrmMover() final { return vrmMover.Get(); }
    void DestroyCharacterVrm(std::function<void()> onDestroyFinished) final;
    void Hide() final;
    void Show() final;
    void HideCamera() final;
    void ShowCamera() final;
    // The shown character props hang on (nullptr when none, or destroyed).
    IPropCharacter* GetPropCharacter() override;

    // Releases the engine assets that nothing uses any more; the destroy step
    // waits for it. The app installs the release; without one there is nothing
    // to release.
    static inline std::function<engine::Task<>()> UnloadUnusedAssets;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

protected:
    // The load completion the scene viewports run when their character arrives:
    // keeps it, prepares bones, shadow and face (in this order), then raises
    // the load-completed stream.
    void OnCharacterVrmLoaded(CharacterVrm* characterVrm);
    void SetDisplayCharacterVrm(CharacterVrm* characterVrm);
    void RaiseLoadCompleted();
    // Spring-bone centre and soft-bone space of the shown character become its root.
    void InitializedBone();
    void PrepareShadow() {}
    // The shown character's face back to its default expression.
    void InitializeFacial();

    engine::Ref<engine::Transform> cameraRotate;
    engine::Ref<engine::Transform> cameraRotateX;
    engine::Ref<engine::Transform> cameraRotateY;
    engine::Ref<engine::Transform> cameraPositionMover;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Camera> shadowCamera;
    engine::Ref<engine::Transform> cameraDistance;
    engine::Ref<CharacterVrm> displayCharacterVrm;
    std::optional<engine::Subject<bool>> loadCompletedSubject;
    InterfaceRef<IVrmMover> vrmMover;

private:
    static engine::Task<> UnloadAsync(std::function<void()> onDestroyFinished);
};

}  // namespace mirova
