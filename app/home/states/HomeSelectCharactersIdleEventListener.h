#pragma once

#include <memory>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// The character select panel's idle state. Submit puts the picked character in
// `selectedCharacter` and its first costume in `selectedCharacterVrmAsset` (a newly chosen
// character always starts in its first costume) and follows `characterSelected`; a submit with
// nothing picked is ignored. Close follows `closeSelected`. Subscriptions last while the state is
// current.
class HomeSelectCharactersIdleEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink characterSelected{this, "characterSelected"};
    engine::StateLink closeSelected{this, "closeSelected"};
    engine::OutputSlot<std::shared_ptr<Character>> selectedCharacter{this, "selectedCharacter"};
    engine::OutputSlot<AssetPtr> selectedCharacterVrmAsset{this, "selectedCharacterVrmAsset"};

    void OnStateBegin() override;
    void OnStateEnd() override;
    void SelectCharacter(const std::shared_ptr<Character>& character);

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
