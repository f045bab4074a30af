/*
 * Builds the code exchange and the refresh with TokenRequest's static builders and sends them
 * through AppHttpRequest, writing a fixed log line before each. Both use the settings taken at
 * construction. No exception is caught here, so a failure thrown by the sender reaches whoever
 * awaits the task.
 */
#include "app/account/signin/AppTokenRequest.h"

#include "app/account/TokenRequest.h"
#include "app/account/signin/AppHttpRequest.h"
#include "engine/core/Log.h"

namespace mirova {

engine::Task<VellAccount::AuthToken> AppTokenRequest::GetAuthToken(std::string code,
                                                                   std::string verifier) const {
    engine::Log::Info("### GetAuthToken FormData");
    auto request = VellAccount::TokenRequest::MakeAuthTokenRequest(authInfo_, code, verifier);
    auto pending = AppHttpRequest::Send<VellAccount::AuthToken>(std::move(request));
    co_return co_await pending;
}

engine::Task<VellAccount::AuthToken> AppTokenRequest::RefreshAuthToken(
    VellAccount::AuthToken authToken) const {
    engine::Log::Info("### RefreshAuthToken FormData");
    auto request = VellAccount::TokenRequest::MakeRefreshRequest(authInfo_, authToken);
    auto pending = AppHttpRequest::Send<VellAccount::AuthToken>(std::move(request));
    co_return co_await pending;
}

}  // namespace mirova
