#pragma once

#include <string>

#include "app/account/AuthInfo.h"
#include "app/account/AuthToken.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The sign-in flow's token requests: the library's code exchange and refresh, each announced by a
// log line that names the request but none of its fields (codes, verifiers and secrets stay out of
// the log).
class AppTokenRequest {
public:
    explicit AppTokenRequest(VellAccount::AuthInfo authInfo) : authInfo_(std::move(authInfo)) {}

    engine::Task<VellAccount::AuthToken> GetAuthToken(std::string code, std::string verifier) const;
    engine::Task<VellAccount::AuthToken> RefreshAuthToken(VellAccount::AuthToken authToken) const;

private:
    VellAccount::AuthInfo authInfo_;
};

}  // namespace mirova
