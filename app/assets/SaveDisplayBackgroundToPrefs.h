#pragma once

#include "app/assets/Asset.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Stores the chosen background's asset id as the display-background preference
// and makes it the current background; the picture is not changed here.
class SaveDisplayBackgroundToPrefs : public SingleStateBehaviour {
public:
    engine::InputSlot<AssetPtr> selectedBackgroundAsset{this, "selectedBackgroundAsset"};

    void OnStateBegin() override;
};

}  // namespace mirova
