/*
 * Takes the character list's current pick, combines it with the hub's VRM list and has the panel
 * rebuild the costume list from the result. If the panel, the pick or the VRM list is missing, the
 * costume list stays as it was and the state moves on all the same.
 */
#include "app/shooting/select/PrepareSelectedCharacterClothList.h"

#include "app/assets/CharactersVrmList.h"
#include "app/shooting/select/SelectMenuAccess.h"
#include "app/ui/select/CharacterContentList.h"

namespace mirova {

void PrepareSelectedCharacterClothList::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    if (auto* panel = CurrentSelectMenuPanel()) {
        auto* list = panel->GetCharacterContentList();
        const auto picked = list ? list->GetSelectedCharacterForListView() : nullptr;
        if (picked && hub.CharactersVrmList)
            panel->PrepareClothContentList(CharacterAssets::InstanceByCharacterAndAssetList(
                picked->GetCharacter(), *hub.CharactersVrmList));
    }
    TransitionNextState();
}

}  // namespace mirova
