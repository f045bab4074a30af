/*
 * Registers a user by posting three text fields as a multipart form and stores the identity in the
 * reply. The constructor fixes the field texts, GenerateWebRequest sends them, and Response checks
 * and stores the reply before the result action runs.
 */
#include "app/frame/api/RequestCreateUser.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

// The values must stand in the order of the struct's members. They are all strings, so a swapped
// id and token would still compile.
RequestCreateUser::UserInfo RequestCreateUser::UserInfo::FromJson(const nlohmann::json& j) {
    return {ApiReply::String(j, "message"), ApiReply::String(j, "login_token"),
            ApiReply::String(j, "login_id"), ApiReply::String(j, "session")};
}

RequestCreateUser::RequestCreateUser(std::string id_token, const nlohmann::json& jwks,
                                     const nlohmann::json& user_info, ResultAction resultAction,
                                     ErrorAction errorAction)
    : id_token(std::move(id_token)),
      jwks(jwks.dump()),
      user_info(user_info.dump()),
      resultAction(std::move(resultAction)),
      errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestCreateUser::GenerateWebRequest(const std::string& baseURL) {
    engine::net::MultipartForm form;
    form.AddField("id_token", id_token).AddField("jwks", jwks).AddField("user_info", user_info);
    return engine::net::HttpRequest::Post(MirovaWebApi::JoinUrl(baseURL, API), std::move(form));
}

void RequestCreateUser::Response(long, const std::optional<std::string>& text) {
    const UserInfo info = UserInfo::FromJson(ApiReply::ParseObject(text));
    // The session is not part of this check: a reply with an empty one is still stored and handed
    // over.
    if (info.login_id.empty() || info.login_token.empty()) {
        throw ApiReply::Error("the reply has no login_id or login_token");
    }
    MirovaWebApi::InitializeAccount(info.login_id, info.login_token, info.session);
    ApiReply::Invoke("user registration's result action", resultAction, info);
}

// The error action takes no argument, so the caller learns that the call failed but not why.
void RequestCreateUser::Error(const MirovaWebApiException&) {
    ApiReply::Invoke("user registration's error action", errorAction);
}

bool RequestCreateUser::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
