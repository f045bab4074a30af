/*
 * Passes straight through: entering the state follows its link immediately.
 */
#include "app/frame/GotoNextState.h"

namespace mirova {

void GotoNextState::OnStateBegin() {
    TransitionNextState();
}

}  // namespace mirova
