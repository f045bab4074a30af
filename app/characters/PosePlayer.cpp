/*
 * Loads a pose clip, publishes its asset in playingAsset and hands the clip to the motion
 * controller. A held pose has no end to report, so there is no polling here, and nothing in this
 * class empties playingAsset except Start and Reset.
 */
#include "app/characters/PosePlayer.h"

#include "app/assets/AssetLoader.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/MotionController.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void PosePlayer::Start() {
    characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
    playingAsset.SetValue(Asset::InstanceEmpty());
}

// Repeats the lookup while the reference is empty, which covers a request made before Start.
CharacterVrm* PosePlayer::Character() {
    if (!characterVrm) characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
    return characterVrm.Get();
}

void PosePlayer::ForcePlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                                           std::function<void()> loadCompletedAction) {
    const AssetPtr asset = characterAsset.GetAsset();
    if (!asset || !asset->GetAssetType().IsPose()) {
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    // The Ref lets the callback notice that the component was destroyed during the load and do
    // nothing.
    engine::Ref<PosePlayer> self(this);
    AssetLoader::Create()->Load(
        asset,
        [self, asset, loadCompletedAction](engine::Object* loaded) {
            auto* player = self.Get();
            if (!player) return;
            auto* clip = dynamic_cast<engine::AnimationClip*>(loaded);
            auto* character = player->Character();
            auto* controller = character ? character->GetMotionController() : nullptr;
            // Stops before playingAsset changes, so a wrong object type or a missing controller
            // leaves the earlier pose published.
            if (!clip || !controller) {
                engine::Log::Error("pose \"{}\" did not load as an animation clip", asset->GetAssetName());
                ErrorStateSender::Instance().SendMessageError();
                return;
            }
            player->playingAsset.SetValue(asset);
            controller->PlayAnimationForPose(clip);
            if (loadCompletedAction) loadCompletedAction();
        },
        [](const AssetLoadException&) { ErrorStateSender::Instance().SendMessageError(); });
}

}  // namespace mirova
