/*
 * Gives the base state its help event and panel getter, and resets the help view before the state
 * moves on.
 */
#include "app/home/states/ShowHomeHelp.h"

#include "app/home/views/HelpDetailDialogue.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewHelp.h"
#include "engine/core/GameObject.h"

namespace mirova {

ShowHomeHelp::ShowHomeHelp()
    : ShowHomePanelState(HomeUiNavigator::HELP,
                         [](HomeCanvas& c) -> ViewWithCloseButton* { return c.GetHomeViewHelp(); }) {}

// The base calls this only when the canvas exists, after registering the close-button panel; the
// help view may still be null.
void ShowHomeHelp::PreparePanel(HomeCanvas& canvas) {
    auto* help = canvas.GetHomeViewHelp();
    if (!help) return;
    help->HideAllSubContent();
    if (auto* detail = help->GetHelpDetailDialogue()) detail->GetGameObject()->SetActive(false);
}

}  // namespace mirova
