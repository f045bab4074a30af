#pragma once

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Shows the chosen list entry's background on the lower canvas. The graph moves
// on at once, while the picture loads; only the picture changes (not the
// current background nor the preference).
class ChangeBackGround : public SingleStateBehaviour {
public:
    engine::InputSlot<PlayerObtainedCharacterAssetForListView> selectedAsset{this, "selectedAsset"};

    void OnStateBegin() override;
    void ResultAction(const PlayerObtainedCharacterAssetForListView& entry);
};

}  // namespace mirova
