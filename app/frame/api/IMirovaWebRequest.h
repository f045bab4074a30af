#pragma once

#include <optional>
#include <string>

#include "app/frame/api/MirovaWebApiException.h"
#include "engine/net/HttpRequest.h"

namespace mirova {

// One endpoint's request, handed to MirovaWebApi::SendRequestAsync and used for one send.
class IMirovaWebRequest {
public:
    virtual ~IMirovaWebRequest() = default;

    // This endpoint's HTTP request at baseURL joined with its path. May throw
    // MirovaWebApiException when the request cannot be made (nothing is then sent).
    virtual engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) = 0;
    // The reply of a successful request (status 200 to 399). The body is nullopt for requests
    // without a download buffer (DELETE). Throwing here means the reply could not be used.
    virtual void Response(long responseCode, const std::optional<std::string>& text) = 0;
    // Every failure the app does not handle as a whole.
    virtual void Error(const MirovaWebApiException& exception) = 0;
    // True sends the anonymous identity instead of the registered one.
    virtual bool IsAnonymousRequest() const = 0;
};

}  // namespace mirova
