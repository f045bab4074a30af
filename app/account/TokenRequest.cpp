/*
 * Builds the form POSTs for the token endpoint and, in the member tasks, sends them and returns
 * the reply as an AuthToken. The static builders send nothing, so another sender can use the same
 * forms. The client secret travels in the form body, so a built request must not be written to a
 * log.
 */
#include "app/account/TokenRequest.h"

#include "app/account/HttpRequest.h"

namespace mirova::VellAccount {
namespace {

engine::net::HttpRequest WithNoCache(engine::net::HttpRequest request) {
    request.SetHeader("Cache-Control", "no-store");
    request.SetHeader("Pragma", "no-cache");
    return request;
}

}  // namespace

engine::net::HttpRequest TokenRequest::MakeAuthTokenRequest(const AuthInfo& info, const std::string& code,
                                                            const std::string& verifier) {
    engine::net::UrlEncodedForm form;
    // The verifier must be the one whose challenge went into the authorization URL, and
    // redirect_uri must equal the one sent there, or the service refuses the code.
    form.Add("grant_type", "authorization_code")
        .Add("code", code)
        .Add("client_id", info.clientId)
        .Add("client_secret", info.clientSecret)
        .Add("code_challenge_method", "S256")
        .Add("code_verifier", verifier)
        .Add("redirect_uri", info.redirectUri);
    return WithNoCache(engine::net::HttpRequest::Post(info.TokenEndpoint(), std::move(form)));
}

engine::net::HttpRequest TokenRequest::MakeRefreshRequest(const AuthInfo& info, const AuthToken& token) {
    engine::net::UrlEncodedForm form;
    // Only refresh_token is read from the token, so its access and ID tokens may have expired.
    form.Add("grant_type", "refresh_token")
        .Add("client_id", info.clientId)
        .Add("client_secret", info.clientSecret)
        .Add("refresh_token", token.refresh_token);
    return WithNoCache(engine::net::HttpRequest::Post(info.TokenEndpoint(), std::move(form)));
}

engine::Task<AuthToken> TokenRequest::GetAuthToken(std::string code, std::string verifier) const {
    auto request = MakeAuthTokenRequest(authInfo_, code, verifier);
    auto pending = HttpRequest::Send<AuthToken>(std::move(request));
    co_return co_await pending;
}

engine::Task<AuthToken> TokenRequest::RefreshAuthToken(AuthToken authToken) const {
    auto request = MakeRefreshRequest(authInfo_, authToken);
    auto pending = HttpRequest::Send<AuthToken>(std::move(request));
    co_return co_await pending;
}

}  // namespace mirova::VellAccount
