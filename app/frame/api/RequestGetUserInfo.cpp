/*
 * Asks the API what kind of account the user has and reports it as an enum value. Response turns
 * the reply's number into an AccountType, and both a number out of range and a failed call end in
 * the same error action, which carries no reason.
 */
#include "app/frame/api/RequestGetUserInfo.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

RequestGetUserInfo::UserInfo RequestGetUserInfo::UserInfo::FromJson(const nlohmann::json& j) {
    // The type is read as required because a missing one taken as 0 would pass for Anonymous.
    return {ApiReply::String(j, "message"), ApiReply::RequiredInt(j, "account_type")};
}

RequestGetUserInfo::RequestGetUserInfo(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestGetUserInfo::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestGetUserInfo::Response(long, const std::optional<std::string>& text) {
    const UserInfo info = UserInfo::FromJson(ApiReply::ParseObject(text));
    // Checked before the cast: 2 becomes MirovaWithVellAccount, while 3 has no enum value.
    if (info.account_type < 0 || info.account_type > 2) {
        ApiReply::Invoke("user info's error action", errorAction);
        return;
    }
    ApiReply::Invoke("user info's result action", resultAction, static_cast<AccountType>(info.account_type));
}

void RequestGetUserInfo::Error(const MirovaWebApiException&) {
    ApiReply::Invoke("user info's error action", errorAction);
}

bool RequestGetUserInfo::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
