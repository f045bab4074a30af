#pragma once

#include <string>

#include "app/account/AuthInfo.h"
#include "app/account/ProfileData.h"
#include "engine/tasks/Task.h"

namespace mirova::VellAccount {

// GET of the signed-in user's profile (userinfo) with the access token as a bearer token. Like the
// other requests, the task copies what it needs before it first waits.
class ProfileRequest {
public:
    explicit ProfileRequest(AuthInfo authInfo) : authInfo_(std::move(authInfo)) {}
    engine::Task<ProfileData> Get(std::string accessToken) const;

private:
    AuthInfo authInfo_;
};

}  // namespace mirova::VellAccount
