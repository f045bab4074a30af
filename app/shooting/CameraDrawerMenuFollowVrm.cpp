#include "app/characters/CharacterVrm.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/ISpecialPlayer.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/PosePlayer.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// The drawer's link to the character's players, apart from the rest of the
// drawer so that only the scenes that follow a character need the character
// module.
namespace mirova {

void CameraDrawerMenu::SubscribeVrm(CharacterVrm* characterVrm) {
    if (!characterVrm) {
        engine::Log::Warning("the drawer was given no character to follow");
        return;
    }
    engine::Ref<CharacterVrm> vrm(characterVrm);
    // The performance player is whichever component on the character carries
    // that contract (none until performances are installed).
    engine::Ref<engine::Component> special;
    for (const auto& c : characterVrm->GetGameObject()->Components())
        if (dynamic_cast<ISpecialPlayer*>(c.get())) special = engine::Ref<engine::Component>(c.get());
    PlayingAssetGetters getters;
    getters.face = [vrm]() -> AssetPtr {
        auto* c = vrm.Get();
        auto* player = c ? c->GetFacePlayer() : nullptr;
        return player ? player->GetReactiveProperty().Value() : nullptr;
    };
    getters.pose = [vrm]() -> AssetPtr {
        auto* c = vrm.Get();
        auto* player = c ? c->GetPosePlayer() : nullptr;
        return player ? player->GetReactiveProperty().Value() : nullptr;
    };
    getters.motion = [vrm]() -> AssetPtr {
        auto* c = vrm.Get();
        auto* player = c ? c->GetMotionPlayer() : nullptr;
        return player ? player->GetReactiveProperty().Value() : nullptr;
    };
    getters.special = [special]() -> AssetPtr {
        auto* player = dynamic_cast<ISpecialPlayer*>(special.Get());
        return player ? player->GetReactiveProperty().Value() : nullptr;
    };
    SubscribePlayingAssets(std::move(getters), characterVrm);
}

}  // namespace mirova
