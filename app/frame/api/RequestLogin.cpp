/*
 * Calls the login endpoint and, when a login is stored, saves the identity from the reply.
 * IsAnonymousRequest and Response both consult MirovaWebApi::IsLogin, the first to pick the
 * identity and the second to decide on storing.
 */
#include "app/frame/api/RequestLogin.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

RequestLogin::UserInfo RequestLogin::UserInfo::FromJson(const nlohmann::json& j) {
    return {ApiReply::String(j, "message"), ApiReply::String(j, "login_token"),
            ApiReply::String(j, "login_id"), ApiReply::String(j, "session")};
}

RequestLogin::RequestLogin(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestLogin::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestLogin::Response(long, const std::optional<std::string>& text) {
    const UserInfo info = UserInfo::FromJson(ApiReply::ParseObject(text));
    // Without a stored login the reply belongs to an anonymous call and must not be saved as a
    // registered account.
    if (MirovaWebApi::IsLogin())
        MirovaWebApi::InitializeAccount(info.login_id, info.login_token, info.session);
    // Runs whether or not anything was stored, so reaching it does not prove that a login exists.
    ApiReply::Invoke("login's result action", resultAction, info);
}

void RequestLogin::Error(const MirovaWebApiException&) {
    ApiReply::Invoke("login's error action", errorAction);
}

bool RequestLogin::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
