/*
 * Puts the costume list on the panel, then switches the navigation, all within OnStateBegin and
 * without the end-of-frame wait of ShowSelectCharacterMenu. A missing panel or navigator skips
 * only its own step.
 */
#include "app/shooting/select/ShowSelectCostumeMenu.h"

#include "app/shooting/select/SelectMenuAccess.h"

namespace mirova {

void ShowSelectCostumeMenu::OnStateBegin() {
    if (auto* panel = CurrentSelectMenuPanel()) panel->ShowClothContent();
    if (const auto& navigator = CommonDataProvider::Instance().CurrentCameraUiNavigator)
        navigator->GotoSelectCostumeMenu();
    TransitionNextState();
}

}  // namespace mirova
