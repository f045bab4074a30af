#pragma once

#include <memory>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Stores the character and costume chosen in the character select panel as the displayed
// character of that character's group.
class SaveDisplayCharacterToPrefs : public SingleStateBehaviour {
public:
    engine::InputSlot<std::shared_ptr<Character>> selectedCharacter{this, "selectedCharacter"};
    engine::InputSlot<AssetPtr> selectedCharacterVrmAsset{this, "selectedCharacterVrmAsset"};

    void OnStateBegin() override;
};

}  // namespace mirova
