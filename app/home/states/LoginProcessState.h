#pragma once

#include <cstdint>
#include <string>

#include "app/frame/WebRequestStateBehaviour.h"
#include "app/frame/api/MirovaWebApiException.h"
#include "app/frame/api/RequestGetUserInfo.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The home scene's first step: makes sure the device has a server identity (an anonymous user
// when none is known) and logs in. A failed login asks the server what kind of account the
// device holds; an account linked to the external ID service signs in again in the browser and
// then goes back to the title, where the account steps run once more.
class LoginProcessState : public WebRequestStateBehaviour {
public:
    void OnStateBegin() override;

    engine::Task<> InitializeLoginProcessAsync();
    engine::Task<> CallLoginApiAsync();
    void Success();
    void CheckAccount();
    void UserInfoResult(RequestGetUserInfo::AccountType accountType);
    void UserInfoError();
    void Error(const MirovaWebApiException& exception);
    void OpenVellAccount();

private:
    engine::Task<> Run();
    bool signInOpened_ = false;
};

}  // namespace mirova
