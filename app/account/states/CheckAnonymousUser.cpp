/*
 * Sends one user-info request when the state begins and turns the reply into slot values and a
 * transition. The slots are written first, so they are set by the time the next state is entered.
 * A reply that finds the state object gone is dropped.
 */
#include "app/account/states/CheckAnonymousUser.h"

#include <memory>

#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/RequestGetUserInfo.h"

namespace mirova {

void CheckAnonymousUser::OnStateBegin() {
    engine::Ref<CheckAnonymousUser> self(this);
    auto result = [self](RequestGetUserInfo::AccountType type) {
        auto* s = self.Get();
        if (!s) return;
        s->accountTypeFlexible.Set(static_cast<int>(type));
        // This path leaves isSuccessFlexible unwritten.
        if (type == RequestGetUserInfo::AccountType::Anonymous) {
            s->Transition(s->anonymousIdState);
            return;
        }
        s->isSuccessFlexible.Set(true);
        // A type that is neither Anonymous nor MirovaOnly counts as linked.
        s->Transition(type == RequestGetUserInfo::AccountType::MirovaOnly ? s->mirovaOnlyState
                                                                          : s->mirovaWithVellAccountState);
    };
    auto error = [self] {
        auto* s = self.Get();
        if (!s) return;
        s->isSuccessFlexible.Set(false);
        s->Transition(s->failuerState);
    };
    MirovaWebApi::SendRequestAsync(std::make_shared<RequestGetUserInfo>(result, error)).Forget();
}

}  // namespace mirova
