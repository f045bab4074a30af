#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// GET "login": refreshes the registered login's token and session. Sent with the registered
// identity when a login id is stored, else the anonymous one (whose reply stores nothing).
class RequestLogin : public IMirovaWebRequest {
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

    RequestLogin(ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "login";

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
