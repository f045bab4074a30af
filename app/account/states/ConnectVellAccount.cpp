/*
 * Reads the three sign-in slots when the state begins and sends them in one link request; the user
 * info in the reply is not used. Each callback sets the success flag before it follows its link,
 * and does nothing if the state is gone.
 */
#include "app/account/states/ConnectVellAccount.h"

#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/RequestUser.h"

namespace mirova {

void ConnectVellAccount::OnStateBegin() {
    engine::Ref<ConnectVellAccount> self(this);
    auto result = [self](const RequestUser::CreateUserRequest::UserInfo&) {
        auto* s = self.Get();
        if (!s) return;
        s->isSuccessFlexible.Set(true);
        s->Transition(s->successState);
    };
    auto error = [self](const MirovaWebApiException&) {
        auto* s = self.Get();
        if (!s) return;
        s->isSuccessFlexible.Set(false);
        s->Transition(s->errorState);
    };
    MirovaWebApi::SendRequestAsync(RequestUser::ConnectVellAccount(id_tokenFlexible.Get(), jwksFlexible.Get(),
                                                                   user_infoFlexible.Get(), result, error))
        .Forget();
}

}  // namespace mirova
