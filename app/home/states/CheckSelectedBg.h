#pragma once

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Makes sure the shown background is one the displayed character owns: when it is, follows
// `nextState`; otherwise hands the first owned background to the background states through its
// outputs and follows `bgSelected`.
class CheckSelectedBg : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    engine::StateLink bgSelected{this, "bgSelected"};
    engine::OutputSlot<AssetPtr> selectedAsset{this, "selectedAsset"};
    engine::OutputSlot<PlayerObtainedCharacterAssetForListView> selectedAssetForListView{
        this, "selectedAssetForListView"};

    void OnStateBegin() override;
    void OnStateUpdate() override;

private:
    void PrepareDefaultBg(const PlayerObtainedCharacterAssetForListView& first);
    engine::StateLink* pending_ = nullptr;
};

}  // namespace mirova
