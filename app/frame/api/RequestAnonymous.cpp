/*
 * Asks the API for an anonymous user and stores the identity that comes back. GenerateWebRequest
 * builds the GET, Response parses, checks and stores the reply and then tells the caller, and
 * Error passes a failure on.
 */
#include "app/frame/api/RequestAnonymous.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

LoginData LoginData::FromJson(const nlohmann::json& j) {
    return {ApiReply::String(j, "message"), ApiReply::String(j, "login_id"),
            ApiReply::String(j, "login_token")};
}

RequestAnonymous::RequestAnonymous(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestAnonymous::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestAnonymous::Response(long, const std::optional<std::string>& text) {
    const LoginData data = LoginData::FromJson(ApiReply::ParseObject(text));
    // One empty value is enough to refuse the reply, and the throw comes before anything is
    // stored.
    if (data.login_id.empty() || data.login_token.empty()) {
        throw ApiReply::Error("the anonymous user reply has no login_id or login_token");
    }
    // Stored before the result action runs, so follow-up work started there comes after the new
    // identity is set.
    MirovaWebApi::InitializeAnonymousAccount(data.login_id, data.login_token);
    ApiReply::Invoke("anonymous user's result action", resultAction, data);
}

void RequestAnonymous::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("anonymous user's error action", errorAction, exception);
}

}  // namespace mirova
