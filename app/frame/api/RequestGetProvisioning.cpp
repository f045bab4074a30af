/*
 * Asks the API for a provisioning record, naming the wanted one in a header. Response leaves the
 * parsing to ProvisioningFile::Parse, so the record obeys the same rules as the one read from
 * storage.
 */
#include "app/frame/api/RequestGetProvisioning.h"

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/ProvisioningFile.h"
#include "engine/core/Log.h"

namespace mirova {

RequestGetProvisioning::RequestGetProvisioning(std::string key, ResultAction resultAction,
                                               ErrorAction errorAction)
    : key(std::move(key)), resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestGetProvisioning::GenerateWebRequest(const std::string& baseURL) {
    auto request = engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
    request.SetHeader("X-mirova-key", key);
    return request;
}

void RequestGetProvisioning::Response(long, const std::optional<std::string>& text) {
    ProvisioningData data;
    try {
        // A missing body is treated as an empty one, which Parse refuses, so both end in the
        // handler below.
        data = ProvisioningFile::Parse(text.value_or(""));
    } catch (const std::exception& e) {
        engine::Log::Warning("api: provisioning: {}", e.what());
        // The caller gets a fixed text while the detail stays in the log; the return keeps the
        // result action from running too.
        ApiReply::Invoke("provisioning's error action", errorAction,
                         MirovaWebApiException(999, "deserialize error."));
        return;
    }
    ApiReply::Invoke("provisioning's result action", resultAction, data);
}

void RequestGetProvisioning::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("provisioning's error action", errorAction, exception);
}

}  // namespace mirova
