#pragma once

#include <string>

#include "app/account/AuthInfo.h"
#include "app/account/AuthToken.h"
#include "engine/net/HttpRequest.h"
#include "engine/tasks/Task.h"

namespace mirova::VellAccount {

// The token endpoint: the authorization-code exchange (with the PKCE verifier) and the refresh.
// URL-encoded form POSTs with "Cache-Control: no-store" and "Pragma: no-cache".
class TokenRequest {
public:
    explicit TokenRequest(AuthInfo authInfo) : authInfo_(std::move(authInfo)) {}

    engine::Task<AuthToken> GetAuthToken(std::string code, std::string verifier) const;
    engine::Task<AuthToken> RefreshAuthToken(AuthToken authToken) const;

    // The requests themselves, for senders of their own.
    static engine::net::HttpRequest MakeAuthTokenRequest(const AuthInfo& info, const std::string& code,
                                                         const std::string& verifier);
    static engine::net::HttpRequest MakeRefreshRequest(const AuthInfo& info, const AuthToken& token);

private:
    AuthInfo authInfo_;
};

}  // namespace mirova::VellAccount
