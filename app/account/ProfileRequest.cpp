/*
 * Sends one GET to the userinfo endpoint of the settings, with the access token in the
 * Authorization header, and returns the reply as ProfileData.
 */
#include "app/account/ProfileRequest.h"

#include "app/account/HttpRequest.h"

namespace mirova::VellAccount {

engine::Task<ProfileData> ProfileRequest::Get(std::string accessToken) const {
    auto request = engine::net::HttpRequest::Get(authInfo_.UserInfoEndpoint());
    request.SetHeader("Authorization", "Bearer " + accessToken);
    auto pending = HttpRequest::Send<ProfileData>(std::move(request));
    co_return co_await pending;
}

}  // namespace mirova::VellAccount
