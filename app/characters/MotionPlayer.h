#pragma once

#include <functional>

#include "app/assets/Asset.h"
#include "app/assets/AssetLoadException.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace mirova {

class CharacterVrm;

// Loads motion assets (kind 3) and plays them once on the character's motion
// controller; reports the end of a motion on OnStopMotionChanged.
class MotionPlayer : public engine::Component {
public:
    void ForcePlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& characterAsset,
                                   std::function<void()> loadCompletedAction);
    // Loads the motion and hands the loaded clip to loadCompletedAction (the
    // caller plays it). A non-motion asset fires the app-wide error and calls
    // neither callback; a failed load goes to errorAction, or without one to
    // the app-wide error.
    void LoadByAsset(AssetPtr asset, std::function<void(engine::Object*)> loadCompletedAction,
                     std::function<void(const AssetLoadException&)> errorAction);
    void Reset() { playingAsset.SetValue(Asset::InstanceEmpty()); }
    engine::ReactiveProperty<AssetPtr>& GetReactiveProperty() { return playingAsset; }
    const engine::Subject<engine::Unit>& OnStopMotionChanged() const { return stopMotionSubject; }

    void Start() override;
    void Update() override;

private:
    CharacterVrm* Character();

    engine::Ref<CharacterVrm> characterVrm;
    engine::ReactiveProperty<AssetPtr> playingAsset{Asset::InstanceEmpty()};
    engine::Subject<engine::Unit> stopMotionSubject;
};

}  // namespace mirova
