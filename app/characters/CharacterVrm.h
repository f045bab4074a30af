#pragma once

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "app/assets/Asset.h"
#include "app/assets/AssetLoadException.h"
#include "app/assets/Character.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/ECenterPositionType.h"
#include "app/characters/ISpecialPlayer.h"
#include "app/characters/props/IPropCharacter.h"
#include "app/characters/special/ISpecialCharacter.h"
#include "app/frame/InterfaceRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
class AnimationClip;
class Light;
class Transform;
}  // namespace engine

namespace mirova {

class CharacterObject;
class CharacterShadowController;
class FacePlayer;
class MotionController;
class MotionPlayer;
class PosePlayer;

// The displayed character: the object made from the template
// "Common/CharacterVrm" under a viewport, carrying the motion controller, the
// face, pose, motion and performance players, a light and two markers (head
// and feet). The costume model arrives as its child once the asset loader has
// delivered it.
class CharacterVrm : public engine::Component, public ISpecialCharacter, public IPropCharacter {
public:
    using ResultAction = std::function<void(CharacterVrm*)>;
    using ErrorAction = std::function<void(const AssetLoadException&)>;
    static constexpr const char* TEMPLATE_PATH = "Common/CharacterVrm";

    // Makes the character from one costume asset (no owned lists, character or
    // preferred asset). A load failure goes to errorAction, or without one the
    // stored display choice is reset and the app-wide error fires. Returns the
    // new character object (it exists whatever the load's outcome), or nullptr
    // when the template itself cannot be made.
    static CharacterVrm* MakeByAsset(AssetPtr asset, engine::Transform* parentTransform, ResultAction resultAction,
                                     ErrorAction errorAction, ECenterPositionType centerPositionType);
    // Makes the displayed character with the preferred costume (or the first
    // owned one). Any failure resets the stored display choice and fires the
    // app-wide error; resultAction is then not called.
    static CharacterVrm* MakeByDisplayCharacterVrmSelecter(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset, engine::Transform* parentTransform, ResultAction resultAction,
        ECenterPositionType centerPositionType);
    // The owned costume with the preferred asset id, else the first owned one
    // (nullptr when there is none).
    static AssetPtr GenerateVrmAsset(const PlayerObtainedCharacterAssetForListViews* owned,
                                     const AssetPtr& displayCharacterVrmAsset);
    // The world offset that puts the head (Head) or the left toes (Foot) of the
    // animator's model at the origin; zero for Default or a missing bone.
    static glm::vec3 GenerateVrmPosition(engine::Animator* animator, ECenterPositionType centerPositionType);

    // Plays an owned asset by its kind: facial, pose, motion or performance.
    // Other kinds do nothing. loadCompletedAction runs once a facial was
    // applied or a pose/motion clip was handed to the mixer (never for a
    // performance).
    void PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                              std::function<void()> loadCompletedAction);
    void PlayFeedInAnimation();
    void PlayTouchAnimation();
    void ResetFaceAnimation();
    // Resets every bone cloth below the character after `millisecondsDelay` of game time.
    void ResetPhysicsAsync(int millisecondsDelay);
    void InitializePosition();
    void InitializeSpecial();
    void Show();
    void Hide();
    void Destroy();
    bool IsIdle() const;
    void PrepareMotionController();
    void PrepareShadowController() {}

    engine::Animator* GetAnimator() const;
    const std::shared_ptr<Character>& GetCharacter() const { return character; }
    CharacterObject* GetCharacterObject() const { return characterObject.Get(); }
    MotionController* GetMotionController() const { return motionController.Get(); }
    FacePlayer* GetFacePlayer() const { return facePlayer.Get(); }
    PosePlayer* GetPosePlayer() const { return posePlayer.Get(); }
    MotionPlayer* GetMotionPlayer() const { return motionPlayer.Get(); }
    // The performance player on this object, nullptr when none is installed.
    ISpecialPlayer* GetSpecialPlayer() const;
    engine::Light* GetLight() const { return directionalLight.Get(); }
    engine::GameObject* GetHeadPositionObject() const { return headPositionObject.Get(); }
    engine::GameObject* GetFootPositionObject() const { return footPositionObject.Get(); }
    const AssetPtr& GetAsset() const { return asset; }
    // The costume actually loaded (the preferred one, or the first owned one).
    const AssetPtr& GetLoadedAsset() const { return loadedAsset; }
    const std::shared_ptr<PlayerObtainedCharacterAssetForListViews>& GetObtainedAssetForListViews() const {
        return playerObtainedCharacterAssetForListViews;
    }

    // What performances and props use of the character.
    engine::Animator* GetSpecialAnimator() override { return GetAnimator(); }
    void PlaySpecialFaceType(int faceType) override;
    engine::Transform* GetPropRootTransform() override;
    engine::Animator* GetPropBoneAnimator() override { return GetAnimator(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    static CharacterVrm* Instantiate(engine::Transform* parentTransform);
    static engine::Task<> ResetPhysicsTask(engine::Ref<CharacterVrm> self, int millisecondsDelay);
    static void OnErrorCallBack();
    void BindSpecialPlayer(ISpecialPlayer* special);
    void Load(AssetPtr loadAsset, std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
              AssetPtr preferredAsset, ResultAction resultAction, ErrorAction errorAction, bool useErrorAction,
              ECenterPositionType centerPositionType);
    void LoadResultCallBack(engine::Object* loaded, std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
                            AssetPtr preferredAsset, const AssetPtr& loadedAsset, const ResultAction& resultAction,
                            ECenterPositionType centerPositionType);
    void PrepareCharacterVrm(ECenterPositionType centerPositionType);
    bool DisplayedCharacterIsMan() const;

    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews;
    engine::Ref<MotionController> motionController;
    engine::Ref<CharacterShadowController> characterShadowController;
    engine::Ref<FacePlayer> facePlayer;
    engine::Ref<PosePlayer> posePlayer;
    engine::Ref<MotionPlayer> motionPlayer;
    InterfaceRef<ISpecialPlayer> specialPlayer;
    engine::Ref<engine::Light> directionalLight;
    engine::Ref<CharacterObject> characterObject;
    std::shared_ptr<Character> character;
    AssetPtr asset;
    AssetPtr loadedAsset;
    engine::Ref<engine::AnimationClip> feedInAnimationClip;
    engine::Ref<engine::AnimationClip> touchAnimationClip;
    engine::Ref<engine::AnimationClip> maleFeedInAnimationClip;
    engine::Ref<engine::AnimationClip> maleTouchAnimationClip;
    engine::Ref<engine::GameObject> headPositionObject;
    engine::Ref<engine::GameObject> footPositionObject;
};

}  // namespace mirova
