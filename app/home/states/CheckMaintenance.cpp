/*
 * Starts the base request state, then asks for the success transition.
 */
#include "app/home/states/CheckMaintenance.h"

namespace mirova {

void CheckMaintenance::OnStateBegin() {
    WebRequestStateBehaviour::OnStateBegin();
    TransitionSuccessStateForApi();
}

}  // namespace mirova
