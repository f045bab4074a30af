#pragma once

#include <functional>
#include <string>

#include "app/frame/ProvisioningData.h"
#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// GET "get/provisioningURL" with "X-mirova-key": the provisioning record from the API itself.
// Sent anonymous. Nothing in the app sends it (the title reads the provisioning file).
class RequestGetProvisioning : public IMirovaWebRequest {
public:
    using ResultAction = std::function<void(const ProvisioningData&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    RequestGetProvisioning(std::string key, ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // A reply that is not a provisioning record ends in MirovaWebApiException(999, "deserialize error.").
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return true; }

    const std::string API = "get/provisioningURL";
    std::string key;

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
