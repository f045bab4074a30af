/*
 * Loads a motion clip, publishes its asset as the one playing, and turns the motion controller's
 * END status into a stop event. ForcePlayByCharacterAsset starts the clip itself, while
 * LoadByAsset leaves that to its caller, so Update watches the controller and not the call that
 * started the motion. playingAsset ties them together: Update reports an ending only while it
 * holds a non-empty asset.
 */
#include "app/characters/MotionPlayer.h"

#include "app/assets/AssetLoader.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/MotionController.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void MotionPlayer::Start() {
    characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
}

// Looks the component up again if Start has not found it yet, so a play request can come before
// Start.
CharacterVrm* MotionPlayer::Character() {
    if (!characterVrm) characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
    return characterVrm.Get();
}

void MotionPlayer::ForcePlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                                             std::function<void()> loadCompletedAction) {
    const AssetPtr asset = characterAsset.GetAsset();
    if (!asset || !asset->GetAssetType().IsMotion()) {
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    // The load callback holds a Ref and not a bare this, because the component may be gone when
    // the clip arrives.
    engine::Ref<MotionPlayer> self(this);
    AssetLoader::Create()->Load(
        asset,
        [self, asset, loadCompletedAction](engine::Object* loaded) {
            auto* player = self.Get();
            if (!player) return;
            auto* clip = dynamic_cast<engine::AnimationClip*>(loaded);
            auto* character = player->Character();
            auto* controller = character ? character->GetMotionController() : nullptr;
            if (!clip || !controller) {
                engine::Log::Error("motion \"{}\" did not load as an animation clip", asset->GetAssetName());
                ErrorStateSender::Instance().SendMessageError();
                return;
            }
            player->playingAsset.SetValue(asset);
            controller->PlayAnimationForMotion(clip);
            if (loadCompletedAction) loadCompletedAction();
        },
        [](const AssetLoadException&) { ErrorStateSender::Instance().SendMessageError(); });
}

void MotionPlayer::LoadByAsset(AssetPtr asset, std::function<void(engine::Object*)> loadCompletedAction,
                               std::function<void(const AssetLoadException&)> errorAction) {
    if (!asset || !asset->GetAssetType().IsMotion()) {
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    engine::Ref<MotionPlayer> self(this);
    // Both a failed load and a loaded object of the wrong type end here, so the caller gets one
    // kind of error.
    auto fail = [errorAction](const AssetLoadException& e) {
        if (errorAction) {
            errorAction(e);
        } else {
            ErrorStateSender::Instance().SendMessageError();
        }
    };
    AssetLoader::Create()->Load(
        asset,
        [self, asset, loadCompletedAction, fail](engine::Object* loaded) {
            auto* player = self.Get();
            if (!player) return;
            // Checked before playingAsset is set, so a wrong object leaves the previous asset
            // published.
            if (!dynamic_cast<engine::AnimationClip*>(loaded)) {
                fail(AssetLoadException(ErrorCode::Unknown,
                                        "motion \"" + asset->GetAssetName() + "\" is not an animation clip"));
                return;
            }
            player->playingAsset.SetValue(asset);
            if (loadCompletedAction) loadCompletedAction(loaded);
        },
        fail);
}

// Polls each frame for END; emptying playingAsset afterwards keeps the same ending from being
// reported twice.
void MotionPlayer::Update() {
    const AssetPtr& playing = playingAsset.Value();
    if (!playing || playing->IsEmpty()) return;
    auto* character = Character();
    auto* controller = character ? character->GetMotionController() : nullptr;
    if (!controller || controller->GetStatus() != EMotionControllerStatus::END) return;
    // Listeners run while playingAsset still names the finished motion.
    stopMotionSubject.OnNext(engine::Unit{});
    playingAsset.SetValue(Asset::InstanceEmpty());
}

}  // namespace mirova
