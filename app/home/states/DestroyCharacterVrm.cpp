/*
 * Destroys the displayed character and advances the state machine from the display's completion
 * callback, or at once when there is no display. The two states differ only in where they look the
 * display up.
 */
#include "app/home/states/DestroyCharacterVrm.h"

#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

namespace {
void DestroyThenMoveOn(ICharacterVrmDisplay* display, SingleStateBehaviour* state) {
    if (display == nullptr) {
        // Nothing shown, nothing to destroy.
        state->TransitionNextState();
        return;
    }
    // The callback may come after the state is gone; Get then yields null and nothing advances.
    engine::Ref<SingleStateBehaviour> self(state);
    display->DestroyCharacterVrm([self] {
        if (auto* s = self.Get()) s->TransitionNextState();
    });
}
}  // namespace

void DestroyCharacterVrm::OnStateBegin() {
    DestroyThenMoveOn(CharacterVrmDisplayBase::Instance(false), this);
}

void DestroyCharacterVrmForCamera::OnStateBegin() {
    DestroyThenMoveOn(CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get(), this);
}

}  // namespace mirova
