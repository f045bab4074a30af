#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// DELETE "vellaccount" with the registered identity: unlinks the external account. Without a
// stored login id it is not sent and ends through the app's unauthorised (401) path.
class RequestVellAccount : public IMirovaWebRequest {
public:
    enum class RequestType : std::int32_t { None = 0, CONNECT = 1, DISCONNECT = 2 };
    using ResultAction = std::function<void()>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    // The type does not change what is sent.
    RequestVellAccount(RequestType requestType, ResultAction resultAction, ErrorAction errorAction);
    static std::shared_ptr<RequestVellAccount> Disconnect(ResultAction resultAction, ErrorAction errorAction);

    // Throws MirovaWebApiException(401, "Unauthorized.") when no login id is stored.
    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return false; }

    const std::string API = "vellaccount";
    const RequestType requestType;

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
