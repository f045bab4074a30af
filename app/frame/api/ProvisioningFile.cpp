/*
 * Fetches a small JSON record from a storage server and turns it into a ProvisioningData. A caller
 * builds the address with Url and gives it to Read, which sends the GET, waits for the answer and
 * passes the body to Parse. Parse reports trouble with plain exceptions, which Read logs and
 * wraps.
 */
#include "app/frame/api/ProvisioningFile.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiException.h"
#include "engine/core/Log.h"

namespace mirova {

std::string ProvisioningFile::Url(const std::string& storageUrl, const std::string& key) {
    return MirovaWebApi::JoinUrl(MirovaWebApi::JoinUrl(storageUrl, "Provisioning"), key + ".json");
}

ProvisioningData ProvisioningFile::Parse(const std::string& text) {
    if (text.empty()) throw std::runtime_error("File not found.");
    const auto j = ApiReply::ParseObject(text);
    ProvisioningData data;
    data.provisioningType = ApiReply::RequiredInt(j, "provisioningType");
    data.api = ApiReply::RequiredString(j, "api");
    // Presence and the string type are what is checked here, so an empty assetBundle is accepted.
    const auto asset = j.find("assetBundle");
    if (asset == j.end() || !asset->is_string())
        throw std::runtime_error("'assetBundle' is missing or not a string");
    data.assetBundle = asset->get<std::string>();
    data.formUrl = ApiReply::String(j, "formUrl");
    return data;
}

engine::Task<ProvisioningData> ProvisioningFile::Read(std::string url, engine::Ref<engine::Object> owner) {
    auto request = engine::net::HttpRequest::Get(url);
    request.BindTo(owner);
    request.SetTimeout(MirovaWebApi::RequestTimeout());
    engine::net::HttpResponse response;
    {
        // The await stays outside the try below, so what it throws, such as a cancellation,
        // reaches the caller unwrapped.
        auto pending = MirovaWebApi::Client().SendAsync(std::move(request));
        response = co_await pending;
    }
    try {
        if (!response.Ok()) {
            throw std::runtime_error(response.error.empty() ? engine::net::ToString(response.result)
                                                            : response.error);
        }
        co_return Parse(response.body);
    } catch (const std::exception& e) {
        engine::Log::Warning("provisioning: {}: {}", url, e.what());
        // std::current_exception must be taken inside the handler; it keeps the original error for
        // the caller.
        throw MirovaWebApiException(999, std::current_exception());
    }
}

}  // namespace mirova
