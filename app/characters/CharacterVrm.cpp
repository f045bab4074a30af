/*
 * Makes a character from the template, loads a costume into it and plays faces, poses, motions and
 * performances on it. The static makers call Instantiate and then Load; its result reaches
 * LoadResultCallBack, which builds the model under the character, and PrepareCharacterVrm, which
 * connects the animator and centres the character. Until then GetAnimator returns null. The
 * character's root carries the centring offset while the model below it is what motions move, so
 * resetting the model keeps the centring. Callbacks that can outlive the character hold a Ref and
 * check it before use.
 */
#include "app/characters/CharacterVrm.h"

#include <stdexcept>

#include "app/assets/AssetLoader.h"
#include "app/assets/CharacterAssets.h"
#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterObjectPositionGenerator.h"
#include "app/characters/CharacterShadowController.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/FaceType.h"
#include "app/characters/ModelData.h"
#include "app/characters/MotionController.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/PosePlayer.h"
#include "app/characters/props/PropManager.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/Layer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Awaiters.h"
#include "engine/vrm/BoneCloth.h"
#include "engine/vrm/VrmImporter.h"

namespace mirova {

namespace {
void SetLayerRecursively(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (const auto& child : go->Children()) SetLayerRecursively(child.get(), layer);
}

// A loaded costume becomes objects under `parent`: a VRM model is built, a
// template or an object is copied.
engine::GameObject* InstantiateModel(engine::Object* loaded, engine::Transform* parent) {
    if (auto* model = dynamic_cast<engine::VrmModelAsset*>(loaded))
        return engine::VrmImporter::Build(model->data, parent, model->Name());
    if (auto* tmpl = dynamic_cast<engine::Template*>(loaded)) return engine::Instantiate(*tmpl, parent);
    if (auto* go = dynamic_cast<engine::GameObject*>(loaded)) return engine::Instantiate(*go, parent);
    // A null object also ends here, since each cast of null gives null. LoadResultCallBack catches
    // the exception and reports the failure.
    throw std::runtime_error("the loaded costume is not a model");
}
}  // namespace

void CharacterVrm::VisitFields(engine::FieldVisitor& v) {
    v.Field("motionController", motionController);
    v.Field("characterShadowController", characterShadowController);
    v.Field("facePlayer", facePlayer);
    v.Field("posePlayer", posePlayer);
    v.Field("motionPlayer", motionPlayer);
    v.Field("directionalLight", directionalLight);
    v.Field("feedInAnimationClip", feedInAnimationClip);
    v.Field("touchAnimationClip", touchAnimationClip);
    v.Field("maleFeedInAnimationClip", maleFeedInAnimationClip);
    v.Field("maleTouchAnimationClip", maleTouchAnimationClip);
    v.Field("headPositionObject", headPositionObject);
    v.Field("footPositionObject", footPositionObject);
}

void CharacterVrm::Awake() {
    // References already filled from the template win; only empty ones are looked up on the
    // character's own object.
    if (!motionController)
        motionController = engine::Ref<MotionController>(GetGameObject()->GetComponent<MotionController>());
    if (!facePlayer) facePlayer = engine::Ref<FacePlayer>(GetGameObject()->GetComponent<FacePlayer>());
    if (!posePlayer) posePlayer = engine::Ref<PosePlayer>(GetGameObject()->GetComponent<PosePlayer>());
    if (!motionPlayer) motionPlayer = engine::Ref<MotionPlayer>(GetGameObject()->GetComponent<MotionPlayer>());
}

ISpecialPlayer* CharacterVrm::GetSpecialPlayer() const {
    // Once bound, the player comes from this reference, which also keeps it from being subscribed
    // to twice. Before the character has started, a player found below is returned without
    // binding, and Start binds it.
    if (auto* p = specialPlayer.Get()) return p;
    auto* found = GetGameObject()->GetComponent<ISpecialPlayer>();
    // A player installed after the character started is bound when first found.
    if (found && HasStarted()) const_cast<CharacterVrm*>(this)->BindSpecialPlayer(found);
    return found;
}

void CharacterVrm::BindSpecialPlayer(ISpecialPlayer* special) {
    // Set before subscribing, because both callers test this reference to decide whether binding
    // is still needed.
    specialPlayer.Set(special);
    // For as long as the character exists: a stopped performance puts the
    // model back and clears the face and props.
    engine::Ref<CharacterVrm> self(this);
    special->OnStopTimeLineChanged()
        .Subscribe([self](const engine::Unit&) {
            if (auto* c = self.Get()) c->InitializeSpecial();
        })
        .AddTo(GetGameObject());
}

void CharacterVrm::Start() {
    if (auto* special = GetGameObject()->GetComponent<ISpecialPlayer>(); special && !specialPlayer.Get())
        BindSpecialPlayer(special);
    // A finished motion puts the model back at the origin.
    if (auto* motion = motionPlayer.Get()) {
        engine::Ref<CharacterVrm> self(this);
        motion->OnStopMotionChanged()
            .Subscribe([self](const engine::Unit&) {
                if (auto* c = self.Get()) c->InitializePosition();
            })
            .AddTo(GetGameObject());
    }
}

// Failures derived from std::exception are logged and turned into null, so callers test the result
// and need no try block of their own.
CharacterVrm* CharacterVrm::Instantiate(engine::Transform* parentTransform) {
    try {
        auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
        if (!tmpl) {
            engine::Log::Error("the character template \"{}\" is missing", TEMPLATE_PATH);
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(*tmpl, parentTransform);
        // The performance player lives with the performances; a character gets
        // one when that part of the app is present.
        if (!go->GetComponent<ISpecialPlayer>() && engine::ComponentRegistry::Has("SpecialPlayer"))
            go->AttachComponent(engine::ComponentRegistry::Create("SpecialPlayer"));
        auto* character = go->GetComponent<CharacterVrm>();
        if (!character) {
            engine::Log::Error("the character template \"{}\" has no CharacterVrm", TEMPLATE_PATH);
            // The copy already hangs under the parent, so it is removed before null is returned;
            // otherwise a useless object would stay in the scene.
            engine::DestroyImmediate(go);
        }
        return character;
    } catch (const std::exception& e) {
        engine::Log::Error("cannot make the character: {}", e.what());
        return nullptr;
    }
}

// The returned character may not have its costume yet; resultAction tells when it is ready. With a
// null asset the error is reported before this method returns. No owned assets are passed, so the
// character loaded this way has no Character data.
CharacterVrm* CharacterVrm::MakeByAsset(AssetPtr asset, engine::Transform* parentTransform,
                                        ResultAction resultAction, ErrorAction errorAction,
                                        ECenterPositionType centerPositionType) {
    auto* character = Instantiate(parentTransform);
    if (!character) {
        if (errorAction) {
            errorAction(AssetLoadException(ErrorCode::Unknown, "the character template cannot be made"));
        } else {
            OnErrorCallBack();
        }
        return nullptr;
    }
    character->Load(std::move(asset), nullptr, nullptr, std::move(resultAction), std::move(errorAction), true,
                    centerPositionType);
    return character;
}

CharacterVrm* CharacterVrm::MakeByDisplayCharacterVrmSelecter(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned, AssetPtr displayCharacterVrmAsset,
    engine::Transform* parentTransform, ResultAction resultAction, ECenterPositionType centerPositionType) {
    auto* character = Instantiate(parentTransform);
    if (!character) {
        OnErrorCallBack();
        return nullptr;
    }
    // The costume must be chosen before the next statement, which moves both owned and
    // displayCharacterVrmAsset away.
    AssetPtr costume = GenerateVrmAsset(owned.get(), displayCharacterVrmAsset);
    character->Load(std::move(costume), std::move(owned), std::move(displayCharacterVrmAsset),
                    std::move(resultAction), nullptr, false, centerPositionType);
    return character;
}

AssetPtr CharacterVrm::GenerateVrmAsset(const PlayerObtainedCharacterAssetForListViews* owned,
                                        const AssetPtr& displayCharacterVrmAsset) {
    // Null here becomes a reported failure in Load.
    if (!owned || owned->GetVrmAssets().empty()) return nullptr;
    for (const auto& entry : owned->GetVrmAssets()) {
        if (displayCharacterVrmAsset && entry.GetAsset() && entry.GetAsset()->IsSameAsset(displayCharacterVrmAsset.get()))
            return entry.GetAsset();
    }
    // With costumes A, B and C, a displayed B gives B; a displayed costume that is not owned, or
    // none at all, gives A.
    return owned->GetVrmAssets().front().GetAsset();
}

glm::vec3 CharacterVrm::GenerateVrmPosition(engine::Animator* animator, ECenterPositionType centerPositionType) {
    return CharacterObjectPositionGenerator::GenerateVrmPosition(animator, centerPositionType);
}

void CharacterVrm::Load(AssetPtr loadAsset, std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
                        AssetPtr preferredAsset, ResultAction resultAction, ErrorAction errorAction,
                        bool useErrorAction, ECenterPositionType centerPositionType) {
    // Used for a null asset and for a loader error. The caller's errorAction is used only if
    // useErrorAction is set and the action is not empty; otherwise the app's common error path
    // runs.
    auto fail = [errorAction, useErrorAction](const AssetLoadException& e) {
        engine::Log::Warning("the character's costume did not load: {}", e.what());
        if (useErrorAction && errorAction) {
            errorAction(e);
        } else {
            OnErrorCallBack();
        }
    };
    if (!loadAsset) {
        fail(AssetLoadException(ErrorCode::Unknown, "there is no costume to load"));
        return;
    }
    engine::Ref<CharacterVrm> self(this);
    AssetLoader::Create()->Load(
        loadAsset,
        [self, owned, preferredAsset, loadAsset, resultAction, centerPositionType](engine::Object* loaded) {
            // A character destroyed while its costume loaded takes nothing more.
            if (auto* c = self.Get())
                c->LoadResultCallBack(loaded, owned, preferredAsset, loadAsset, resultAction, centerPositionType);
        },
        [self, fail](const AssetLoadException& e) {
            // A character that is already gone reports no error either, so a closed screen raises
            // no message.
            if (self) fail(e);
        });
}

void CharacterVrm::LoadResultCallBack(engine::Object* loaded,
                                      std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
                                      AssetPtr preferredAsset, const AssetPtr& loadedCostume,
                                      const ResultAction& resultAction, ECenterPositionType centerPositionType) {
    try {
        engine::GameObject* model = InstantiateModel(loaded, GetTransform());
        model->SetLayer(Layer::LAYER_VRM_DISPLAY);
        playerObtainedCharacterAssetForListViews = owned;
        auto* object = model->GetComponent<CharacterObject>();
        if (!object) object = CharacterObject::SetUpModel(model);
        // This must be set before PrepareCharacterVrm, which reads the model and its animator
        // through it.
        characterObject = engine::Ref<CharacterObject>(object);
        // asset keeps the costume that was asked for and loadedAsset the one really loaded. They
        // differ when GenerateVrmAsset fell back to the first owned costume.
        asset = std::move(preferredAsset);
        loadedAsset = loadedCostume;
        character = owned ? owned->GetCharacter() : nullptr;
        object->SetModelData(loadedCostume->GetJsonObject<ModelData>());
        SetLayerRecursively(model, Layer::LAYER_VRM_DISPLAY);
        // A character hidden during the load becomes visible again here, before resultAction is
        // called.
        if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
        PrepareCharacterVrm(centerPositionType);
        if (resultAction) resultAction(this);
    } catch (const std::exception& e) {
        engine::Log::Error("cannot prepare the character: {}", e.what());
        OnErrorCallBack();
    }
}

void CharacterVrm::PrepareCharacterVrm(ECenterPositionType centerPositionType) {
    auto* object = characterObject.Get();
    // The exception is caught in LoadResultCallBack, so a model without an animator ends as a load
    // failure and resultAction is not called.
    if (!object || !object->GetAnimator()) throw std::runtime_error("the costume model has no animator");
    PrepareMotionController();
    // The bones are measured in world space, so this must happen before the character is moved on
    // the next line. With the character at the origin and the head at (0, 1.5, 0), centring on the
    // head moves the root to (0, -1.5, 0) and the head arrives at the origin.
    const CharacterObjectPositionGenerator generator(*object);
    GetTransform()->SetPosition(generator.GetPosition(centerPositionType));
    // Negating the offset again gives back the measured bone position, here (0, 1.5, 0), as a
    // local position. The marker is set for head and foot alike, whichever one was chosen as the
    // centre.
    if (auto* head = headPositionObject.Get()) head->GetTransform()->SetLocalPosition(-generator.GetHeadPosition());
    if (auto* foot = footPositionObject.Get()) foot->GetTransform()->SetLocalPosition(-generator.GetFootPosition());
    object->GetAnimator()->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
}

void CharacterVrm::PrepareMotionController() {
    // Needs characterObject to be set; without it the controller would be handed a null animator.
    if (auto* controller = motionController.Get()) controller->SetAnimator(GetAnimator());
}

// The common end for failures that no errorAction takes. It needs no character, so it also serves
// when the template could not be made.
void CharacterVrm::OnErrorCallBack() {
    CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter().SetInitialValue(true);
    ErrorStateSender::Instance().SendMessageError();
}

// Players that would compete are reset before the new one starts. A face leaves pose and motion
// running, a pose and a motion replace each other, and a performance replaces all three. A missing
// asset or an unknown kind does nothing, and loadCompletedAction is then not called.
void CharacterVrm::PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                                        std::function<void()> loadCompletedAction) {
    const AssetPtr& playAsset = characterAsset.GetAsset();
    if (!playAsset) return;
    const AssetType& kind = playAsset->GetAssetType();
    ISpecialPlayer* special = GetSpecialPlayer();
    if (kind.IsFacial()) {
        // If this stops a running performance, InitializeSpecial clears the face as well, so the
        // reset has to come before the new face is played.
        if (special) special->Reset();
        if (auto* face = facePlayer.Get()) face->PlayByAsset(playAsset, loadCompletedAction);
    } else if (kind.IsPose()) {
        if (auto* motion = motionPlayer.Get()) motion->Reset();
        if (special) special->Reset();
        if (auto* pose = posePlayer.Get()) pose->ForcePlayByCharacterAsset(characterAsset, std::move(loadCompletedAction));
    } else if (kind.IsMotion()) {
        if (auto* pose = posePlayer.Get()) pose->Reset();
        if (special) special->Reset();
        if (auto* motion = motionPlayer.Get())
            motion->ForcePlayByCharacterAsset(characterAsset, std::move(loadCompletedAction));
    } else if (kind.IsSpecial()) {
        if (auto* face = facePlayer.Get()) face->Reset();
        if (auto* pose = posePlayer.Get()) pose->Reset();
        if (auto* motion = motionPlayer.Get()) motion->Reset();
        if (special) {
            // A performance that cannot be made ends here, as the app's failures do.
            try {
                special->PlayByCharacterAsset(characterAsset, std::move(loadCompletedAction));
            } catch (const std::exception& e) {
                engine::Log::Error("performance \"{}\" cannot play: {}", playAsset->GetAssetName(), e.what());
                ErrorStateSender::Instance().SendMessageError();
            }
        } else {
            // Without a player the request is only logged: no error message is sent and
            // loadCompletedAction is not called. The other players have been reset by then.
            engine::Log::Error("performance \"{}\": this character has no performance player",
                               playAsset->GetAssetName());
        }
    }
}

// Asks about the app's display character, not the one held by this object. If the assets or the
// character are missing the answer is false, and the general clips are used.
bool CharacterVrm::DisplayedCharacterIsMan() const {
    const auto& assets = CommonDataProvider::Instance().DisplayCharacterAssets();
    return assets && assets->GetCharacter() && assets->GetCharacter()->OfficeType().IsMan();
}

void CharacterVrm::PlayFeedInAnimation() {
    auto* clip = DisplayedCharacterIsMan() ? maleFeedInAnimationClip.Get() : feedInAnimationClip.Get();
    if (auto* controller = motionController.Get()) controller->PlayAnimationForFadeIn(clip);
    // Starts a delayed cloth reset, 100 ms from now, whether or not there was a controller to take
    // the clip.
    ResetPhysicsAsync(100);
}

void CharacterVrm::PlayTouchAnimation() {
    auto* clip = DisplayedCharacterIsMan() ? maleTouchAnimationClip.Get() : touchAnimationClip.Get();
    auto* controller = motionController.Get();
    if (!controller) return;
    std::function<void()> start;
    // The smile comes back as an action that is handed to the controller with the clip. Without a
    // face player the action stays empty, and the motion is still requested.
    if (auto* face = facePlayer.Get()) start = face->PlayByFaceTypeAction(FaceType::InstanceSmile());
    engine::Ref<CharacterVrm> self(this);
    controller->PlayAnimationForMotion(clip, start, [self] {
        if (auto* c = self.Get()) c->ResetFaceAnimation();
    });
}

void CharacterVrm::ResetFaceAnimation() {
    if (auto* face = facePlayer.Get()) face->Reset();
}

// Static, with the Ref passed by value, so the coroutine keeps its own copy across the delay. A
// plain this pointer could dangle if the character were destroyed while it waits.
engine::Task<> CharacterVrm::ResetPhysicsTask(engine::Ref<CharacterVrm> self, int millisecondsDelay) {
    co_await engine::Delay(millisecondsDelay);
    auto* c = self.Get();
    if (!c) co_return;
    // Includes cloth on inactive objects, so a part that is switched on later has been reset too.
    for (auto* cloth : c->GetGameObject()->GetComponentsInChildren<engine::BoneCloth>(true))
        cloth->ResetCloth(engine::ClothResetMode::Teleport, 1.0f);
}

void CharacterVrm::ResetPhysicsAsync(int millisecondsDelay) {
    // Nothing waits for the task, and each call starts its own delay without cancelling an earlier
    // one.
    ResetPhysicsTask(engine::Ref<CharacterVrm>(this), millisecondsDelay).Forget();
}

void CharacterVrm::InitializePosition() {
    auto* object = characterObject.Get();
    if (!object) return;
    // Only the model below the root is reset. A root centred at (0, -1.5, 0) stays there, so the
    // character keeps its chosen centre.
    object->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    object->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void CharacterVrm::InitializeSpecial() {
    InitializePosition();
    if (auto* face = facePlayer.Get()) face->Reset();
    // The prop manager belongs to the app's shared data, not to this character, so it may be
    // absent and its props are cleared as a whole.
    if (auto* props = CommonDataProvider::Instance().PropManager.Get()) props->Clear();
}

void CharacterVrm::PlaySpecialFaceType(int faceType) {
    if (auto* face = facePlayer.Get()) face->PlayByFaceType(FaceType::Instance(faceType));
}

// This is the character's root and not the model, so InitializePosition does not move it.
engine::Transform* CharacterVrm::GetPropRootTransform() { return GetTransform(); }

void CharacterVrm::Show() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
}

void CharacterVrm::Hide() {
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

void CharacterVrm::Destroy() { engine::Destroy(GetGameObject()); }

bool CharacterVrm::IsIdle() const {
    auto* controller = motionController.Get();
    // Without a motion controller the answer is false, so code that waits for idle would not get
    // past such a character.
    return controller && controller->GetStatus() == EMotionControllerStatus::IDLE;
}

engine::Animator* CharacterVrm::GetAnimator() const {
    auto* object = characterObject.Get();
    // Null until a costume has been loaded, and also when the model has no animator, so callers
    // must check it.
    return object ? object->GetAnimator() : nullptr;
}

}  // namespace mirova
