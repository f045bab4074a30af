#include "app/home/states/LoginProcessState.h"

#include <memory>

#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/ErrorSubCode.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/api/RequestLogin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/Observable.h"

namespace mirova {

void LoginProcessState::OnStateBegin() {
    WebRequestStateBehaviour::OnStateBegin();
    signInOpened_ = false;
    Run().Forget();
}

engine::Task<> LoginProcessState::Run() {
    engine::Ref<LoginProcessState> self(this);
    co_await InitializeLoginProcessAsync();
    // The graph (or the scene) may be gone by now; nothing is left to log in for.
    if (!self.Get()) co_return;
    // Still no identity: the failure has been reported (by the request's error action, or the
    // app-wide maintenance and status handling), and a login without any identity could only
    // fail again and stack a second message over the first.
    if (MirovaWebApi::IsUnknownUser()) co_return;
    co_await CallLoginApiAsync();
}

engine::Task<> LoginProcessState::InitializeLoginProcessAsync() {
    if (!MirovaWebApi::IsUnknownUser()) co_return;
    engine::Ref<LoginProcessState> self(this);
    auto onResult = [](const LoginData&) { engine::Log::Info("home: the anonymous user was made"); };
    auto onError = [self](const MirovaWebApiException& e) {
        if (auto* s = self.Get()) s->Error(e);
    };
    auto request = std::make_shared<RequestAnonymous>(onResult, onError);
    auto sending = MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject()));
    co_await sending;
}

engine::Task<> LoginProcessState::CallLoginApiAsync() {
    engine::Ref<LoginProcessState> self(this);
    auto onResult = [self](const RequestLogin::UserInfo&) {
        if (auto* s = self.Get()) s->Success();
    };
    auto onError = [self] {
        if (auto* s = self.Get()) s->CheckAccount();
    };
    auto request = std::make_shared<RequestLogin>(onResult, onError);
    auto sending = MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject()));
    co_await sending;
}

void LoginProcessState::Success() {
    engine::Log::Info("home: logged in");
    statusCode = StatusCode::InstanceSuccess();
    TransitionSuccessStateForApi();
}

void LoginProcessState::CheckAccount() {
    engine::Ref<LoginProcessState> self(this);
    auto onResult = [self](RequestGetUserInfo::AccountType type) {
        if (auto* s = self.Get()) s->UserInfoResult(type);
    };
    auto onError = [self] {
        if (auto* s = self.Get()) s->UserInfoError();
    };
    auto request = std::make_shared<RequestGetUserInfo>(onResult, onError);
    MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject())).Forget();
}

void LoginProcessState::UserInfoResult(RequestGetUserInfo::AccountType accountType) {
    if (accountType == RequestGetUserInfo::AccountType::MirovaWithVellAccount) {
        OpenVellAccount();
        return;
    }
    Error(MirovaWebApiException(401, "client logic error. unauthorized."));
}

void LoginProcessState::UserInfoError() {
    Error(MirovaWebApiException(400, "user info error."));
}

void LoginProcessState::Error(const MirovaWebApiException& exception) {
    ErrorAction(ErrorMessage::InstanceByErrorCode(
        ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(
                                            MirovaWebApiSubCode::Anonymous, exception.responseCode()))));
}

void LoginProcessState::OpenVellAccount() {
    if (signInOpened_) return;
    signInOpened_ = true;
    auto* flow = FlowVellAccountLogin::Instance();
    if (flow == nullptr) {
        // Without the resident sign-in there is nothing to wait for; the title's account steps
        // are the way on.
        engine::Log::Warning("home: the account is linked but no sign-in is available");
        ErrorStateSender::Instance().ToTitle();
        return;
    }
    auto* owner = static_cast<engine::Object*>(GetGameObject());
    auto done = std::make_shared<bool>(false);
    auto backToTitle = [done](bool) {
        if (*done) return;
        *done = true;
        ErrorStateSender::Instance().ToTitle();
    };
    flow->completeAuthSubject().AsObservable().First().Subscribe(backToTitle).AddTo(owner);
    // A browser that never opened, or came back without a result, ends the sign-in too: waiting
    // for a completion that cannot come would leave the home scene stuck.
    const engine::Subject<bool>* closed = FlowVellAccountLogin::OpenAuthWebBrowser();
    if (closed != nullptr) closed->AsObservable().First().Subscribe(backToTitle).AddTo(owner);
}

}  // namespace mirova
