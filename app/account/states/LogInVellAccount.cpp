/*
 * Waits on two sources at once: return links from DeeplinkManager and the closed signal of the
 * sign-in page. Once a link is accepted, processing_ shuts out further links and the closed
 * signal, and the runner's result decides. The paths that follow a link call Release first, and
 * OnStateEnd does so when the state is left some other way.
 */
#include "app/account/states/LogInVellAccount.h"

#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/account/states/SignInCallbackRunner.h"
#include "app/frame/title/DeeplinkManager.h"
#include "engine/core/Log.h"

namespace mirova {

void LogInVellAccount::Release() {
    callbackSubscription_.Dispose();
    closedSubscription_.Dispose();
}

void LogInVellAccount::OnStateBegin() {
    // Clears what an earlier run left behind; a flag still true would make this run ignore its
    // link.
    processing_ = false;
    engine::Ref<LogInVellAccount> self(this);
    // Subscribed before the browser opens, so that a quick return is not missed.
    callbackSubscription_ =
        DeeplinkManager::activatedVellAccountSubject().Subscribe([self](const std::string& url) {
            auto* s = self.Get();
            if (!s || s->processing_) return;  // one return at a time
            s->processing_ = true;
            auto success = [self](const VellAccountData& data) {
                auto* state = self.Get();
                if (!state) return;
                state->Release();
                state->id_token.Set(data.id_token);
                state->jwks.Set(data.jwks);
                state->user_info.Set(data.user_info);
                state->Transition(state->logInSuccess);
            };
            auto failure = [self] {
                auto* state = self.Get();
                if (!state) return;
                state->Release();
                state->Transition(state->logInFail);
            };
            SignInCallbackRunner::Run(url, engine::Ref<engine::Object>(s), success, failure).Forget();
        });

    const auto* closed = FlowVellAccountLogin::OpenAuthWebBrowser();
    if (!closed) {
        engine::Log::Error("LogInVellAccount: no resident sign-in component; the sign-in cannot start");
        Release();
        Transition(logInFail);
        return;
    }
    closedSubscription_ = closed->First().Subscribe([self](bool) {
        auto* s = self.Get();
        // A browser that closes while a link is being processed is not a failure.
        if (!s || s->processing_) return;
        s->Release();
        s->Transition(s->logInFail);
    });
}

void LogInVellAccount::OnStateEnd() {
    Release();
}

}  // namespace mirova
