/*
 * Runs up to two web requests in one coroutine when the state begins: one to make a user if none
 * is known, then the login. The request callbacks set shared flags, and the coroutine reads them
 * after each wait to decide whether to go on. A failure queues its message before the error signal
 * is sent, and the graph moves on only after a confirmed login.
 */
#include "app/main/LoginOnHomeArrival.h"

#include <memory>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/api/RequestLogin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {
void ReportFailure(MirovaWebApiSubCode request, long status) {
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(
        ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(request, status))));
    ErrorStateSender::Instance().SendMessageError();
}
}  // namespace

void LoginOnHomeArrival::OnStateBegin() {
    Login().Forget();
}

engine::Task<> LoginOnHomeArrival::Login() {
    // The state may be gone by the time a request ends, so it is looked up again through self
    // before the transition.
    engine::Ref<LoginOnHomeArrival> self(this);
    engine::Ref<engine::Object> owner(GetGameObject());
    auto failed = std::make_shared<bool>(false);
    if (MirovaWebApi::IsUnknownUser()) {
        auto onAnonymous = [](const LoginData&) { engine::Log::Info("home: the anonymous user was made"); };
        auto onAnonymousError = [failed](const MirovaWebApiException& e) {
            *failed = true;
            ReportFailure(MirovaWebApiSubCode::Anonymous, e.responseCode());
        };
        auto anonymous = std::make_shared<RequestAnonymous>(onAnonymous, onAnonymousError);
        auto sending = MirovaWebApi::SendRequestAsync(anonymous, owner);
        co_await sending;
        // Login needs an identity, so a reported failure or a user that is still unknown ends the
        // sequence here.
        if (*failed || MirovaWebApi::IsUnknownUser()) co_return;
    }
    // Success has to be proved by the callback: if neither callback runs, this stays false and no
    // transition follows.
    auto loggedIn = std::make_shared<bool>(false);
    auto onLogin = [loggedIn](const RequestLogin::UserInfo&) { *loggedIn = true; };
    auto onLoginError = [] { ReportFailure(MirovaWebApiSubCode::Login, 999); };
    auto login = std::make_shared<RequestLogin>(onLogin, onLoginError);
    auto sending = MirovaWebApi::SendRequestAsync(login, owner);
    co_await sending;
    if (!*loggedIn) co_return;
    engine::Log::Info("home: logged in");
    if (auto* s = self.Get()) s->TransitionNextState();
}

}  // namespace mirova
