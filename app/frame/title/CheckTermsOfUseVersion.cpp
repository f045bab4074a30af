/*
 * Passes the result of the terms-of-use check straight on as the flag.
 */
#include "app/frame/title/CheckTermsOfUseVersion.h"

#include "app/frame/TermsOfUse.h"

namespace mirova {

void CheckTermsOfUseVersion::OnStateBegin() {
    TransitionNextState(TermsOfUse::CheckNeedOptin());
}

}  // namespace mirova
