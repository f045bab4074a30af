#pragma once

#include <memory>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// The characters panel's idle state. The select-character button follows `showSelectCharacters`,
// the costume/background toggle `pushBgAndCharacterToggle`; a tapped costume or background becomes
// the output `selectedAsset` and follows `clothSelected` or `bgSelected`. A costume tap also puts
// the displayed character in `selectedCharacter`, so the costume can be stored as that
// character's displayed one. Subscriptions last while the state is current.
class HomeCharactersIdleEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink showSelectCharacters{this, "showSelectCharacters"};
    engine::StateLink pushBgAndCharacterToggle{this, "pushBgAndCharacterToggle"};
    engine::StateLink clothSelected{this, "clothSelected"};
    engine::StateLink bgSelected{this, "bgSelected"};
    engine::OutputSlot<AssetPtr> selectedAsset{this, "selectedAsset"};
    engine::OutputSlot<std::shared_ptr<Character>> selectedCharacter{this, "selectedCharacter"};

    void OnStateBegin() override;
    void OnStateEnd() override;
    void PickCloth(const AssetPtr& costume);
    void PickBackground(const AssetPtr& background);

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
