#pragma once

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Puts the camera scene's last pressed drawer item into `selectedAsset` and moves on.
class GetSelectedCharacterAssetForCamera : public SingleStateBehaviour {
public:
    engine::OutputSlot<PlayerObtainedCharacterAssetForListView> selectedAsset{this, "selectedAsset"};
    void OnStateBegin() override;
};

// Puts the AR scene's last pressed drawer item into `selectedAsset` and moves on.
class GetSelectedCharacterAssetForAr : public SingleStateBehaviour {
public:
    engine::OutputSlot<PlayerObtainedCharacterAssetForListView> selectedAsset{this, "selectedAsset"};
    void OnStateBegin() override;
};

}  // namespace mirova
