/*
 * Takes the link that the behaviour subject already holds, so no browser is opened here. The first
 * non-empty link goes to SignInCallbackRunner, whose result writes the slots and follows a link of
 * the graph. The subscription lasts until that result, the next begin or the destructor.
 */
#include "app/account/states/PrepareVellAccountConnectParameter.h"

#include <memory>

#include "app/account/states/SignInCallbackRunner.h"
#include "app/frame/title/DeeplinkManager.h"

namespace mirova {

void PrepareVellAccountConnectParameter::OnStateBegin() {
    if (!DeeplinkManager::isLaunchDeeplink()) {
        Transition(logInFail);
        return;
    }
    // The state has no OnStateEnd, so a subscription from an earlier run without a result may
    // still be there.
    subscription_.Dispose();
    engine::Ref<PrepareVellAccountConnectParameter> self(this);
    // Belongs to this subscription rather than to the state: the held link can arrive during
    // Subscribe, before subscription_ is assigned.
    auto started = std::make_shared<bool>(false);
    subscription_ =
        DeeplinkManager::activatedVellAccountBehaviorSubject()
            .Where([](const std::string& url) { return !url.empty(); })
            .Subscribe([self, started](const std::string& url) {
                auto* s = self.Get();
                if (!s || *started) return;  // one return is processed
                *started = true;
                auto success = [self](const VellAccountData& data) {
                    auto* state = self.Get();
                    if (!state) return;
                    state->subscription_.Dispose();
                    state->id_token.Set(data.id_token);
                    state->jwks.Set(data.jwks);
                    state->user_info.Set(data.user_info);
                    state->Transition(state->accountConnectAfterState);
                };
                auto failure = [self] {
                    auto* state = self.Get();
                    if (!state) return;
                    state->subscription_.Dispose();
                    state->Transition(state->logInFail);
                };
                SignInCallbackRunner::Run(url, engine::Ref<engine::Object>(s), success, failure).Forget();
            });
}

}  // namespace mirova
