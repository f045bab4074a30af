#pragma once

#include <functional>
#include <string>

#include "app/frame/api/IMirovaWebRequest.h"
#include "app/frame/api/LoginData.h"

namespace mirova {

// GET "user" with the anonymous identity: makes (or refreshes) the device's anonymous user and
// stores its id and token.
class RequestAnonymous : public IMirovaWebRequest {
public:
    using ResultAction = std::function<void(const LoginData&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    RequestAnonymous(ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // A reply without an id and a token is refused, so a bad reply never erases the identity.
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return true; }

    const std::string API = "user";

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
