#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// GET "user/info": the kind of account the device's user has.
class RequestGetUserInfo : public IMirovaWebRequest {
public:
    enum class AccountType : std::int32_t { Anonymous = 0, MirovaOnly = 1, MirovaWithVellAccount = 2 };
    struct UserInfo {
        std::string message;
        std::int32_t account_type = 0;
        static UserInfo FromJson(const nlohmann::json& j);
    };
    using ResultAction = std::function<void(AccountType)>;
    using ErrorAction = std::function<void()>;

    RequestGetUserInfo(ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // An account type outside 0 to 2 goes to the error action.
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "user/info";

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
