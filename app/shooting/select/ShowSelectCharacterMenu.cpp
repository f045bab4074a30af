/*
 * Switches the navigation to the character menu at once, and shows and scrolls the character list
 * at the end of the same frame. AfterFrame links the two steps and does nothing if the state is
 * gone by then.
 */
#include "app/shooting/select/ShowSelectCharacterMenu.h"

#include "app/shooting/select/SelectMenuAccess.h"
#include "app/ui/select/CharacterContentList.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace mirova {

namespace {
engine::Task<> AfterFrame(engine::Ref<ShowSelectCharacterMenu> self) {
    co_await engine::EndOfFrame();
    if (auto* s = self.Get()) s->LateStep();
}
}  // namespace

void ShowSelectCharacterMenu::OnStateBegin() {
    if (const auto& navigator = CommonDataProvider::Instance().CurrentCameraUiNavigator)
        navigator->GotoSelectCharacterMenu();
    AfterFrame(engine::Ref<ShowSelectCharacterMenu>(this)).Forget();
}

void ShowSelectCharacterMenu::LateStep() {
    // Without this check, a state left during the wait would still switch the panel's lists and
    // fire a transition.
    if (!IsInCurrentVisit()) return;
    if (auto* panel = CurrentSelectMenuPanel()) {
        // The list is shown first and scrolled second, so the reset acts on the list that is now
        // on display.
        panel->ShowCharacterContent();
        if (auto* list = panel->GetCharacterContentList()) list->ResetPosition();
    }
    TransitionNextState();
}

}  // namespace mirova
