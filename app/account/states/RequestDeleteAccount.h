#pragma once

#include <functional>
#include <string>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// DELETE "delete/user" with the registered identity. Nothing sends it: the account deletion uses
// the user request's DELETE "user".
class RequestDeleteAccount : public IMirovaWebRequest {
public:
    using ResultAction = std::function<void(bool)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    RequestDeleteAccount(ResultAction onResult, ErrorAction onError)
        : OnResult(std::move(onResult)), OnError(std::move(onError)) {}

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return false; }

    const std::string API = "delete/user";

private:
    ResultAction OnResult;
    ErrorAction OnError;
};

}  // namespace mirova
