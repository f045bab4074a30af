#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// POST "create/user": registers a user with the external account's ID token, key set and
// profile; the reply's registered identity is stored.
class RequestCreateUser : public IMirovaWebRequest {
public:
    struct UserInfo {
        std::string message;
        std::string login_token;
        std::string login_id;
        std::string session;
        static UserInfo FromJson(const nlohmann::json& j);
    };
    using ResultAction = std::function<void(const UserInfo&)>;
    using ErrorAction = std::function<void()>;

    // The key set and the profile are written out as JSON text here.
    RequestCreateUser(std::string id_token, const nlohmann::json& jwks, const nlohmann::json& user_info,
                      ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // A reply without a login id and token is refused.
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "create/user";
    const std::string id_token;
    const std::string jwks;
    const std::string user_info;

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
