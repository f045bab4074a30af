/*
 * Sends the navigation event first and builds the character list at the end of the frame, in a
 * detached task that carries a Ref to the state and the visit number. BuildPanel makes the
 * transition, so this state doesn't move on by itself before the task has run.
 */
#include "app/home/states/ShowSelectCharacters.h"

#include <cstdint>

#include "app/assets/CharacterAssets.h"
#include "app/frame/CommonDataProvider.h"
#include "app/home/states/PrepareCanvas.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace mirova {

namespace {
// Both parameters are taken by value, so the coroutine keeps its own copies after OnStateBegin has
// returned.
engine::Task<> AtEndOfFrame(engine::Ref<ShowSelectCharacters> self, std::uint64_t visit) {
    co_await engine::EndOfFrame();
    auto* s = self.Get();
    // A visit that was left meanwhile (a footer press) builds nothing.
    if (s && s->VisitNumber() == visit) s->BuildPanel();
}
}  // namespace

void ShowSelectCharacters::OnStateBegin() {
    HomeUiNavigator::GotoSelectCharacters();
    AtEndOfFrame(engine::Ref<ShowSelectCharacters>(this), VisitNumber()).Forget();
}

void ShowSelectCharacters::BuildPanel() {
    if (!IsInCurrentVisit()) return;
    auto* canvas = HomeCanvas::Instance(false);
    auto* panel = canvas ? canvas->GetHomeViewSelectCharacters() : nullptr;
    if (panel) {
        auto& hub = CommonDataProvider::Instance();
        PrepareCanvas::PrepareHomeViewSelectCharacters(*panel);
        const auto& shown = hub.DisplayCharacterAssets();
        // With no displayed character known, the selection stays as the preparation above left it.
        if (shown && shown->GetCharacter()) panel->ResetSelectedButton(*shown->GetCharacter());
    } else {
        engine::Log::Warning("{}: the character select panel is missing", Label());
    }
    TransitionNextState();
}

}  // namespace mirova
