/*
 * Chooses between the state's two outcomes by negating MirovaWebApi's unknown-user check.
 */
#include "app/frame/title/HasAccount.h"

#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

void HasAccount::OnStateBegin() {
    TransitionNextState(!MirovaWebApi::IsUnknownUser());
}

}  // namespace mirova
