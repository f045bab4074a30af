#pragma once

#include <functional>

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace mirova {

class CharacterVrm;

// Loads pose assets (kind 2) and holds them on the character's motion controller.
class PosePlayer : public engine::Component {
public:
    // A non-pose asset or a failed load fires the app-wide error and never
    // calls loadCompletedAction; otherwise it runs once the clip is handed to
    // the mixer.
    void ForcePlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                                   std::function<void()> loadCompletedAction);
    void Reset() { playingAsset.SetValue(Asset::InstanceEmpty()); }
    engine::ReactiveProperty<AssetPtr>& GetReactiveProperty() { return playingAsset; }

    void Start() override;

private:
    CharacterVrm* Character();

    engine::Ref<CharacterVrm> characterVrm;
    engine::ReactiveProperty<AssetPtr> playingAsset{Asset::InstanceEmpty()};
};

}  // namespace mirova
