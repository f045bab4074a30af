/*
 * Sorts a finished transfer into a plain return or an exception, so Send parses a body only after
 * success.
 */
#include "app/account/HttpRequest.h"

namespace mirova::VellAccount {

void HttpRequest::ErrorHandle(const engine::net::HttpResponse& response) {
    using Kind = engine::net::HttpResultKind;
    switch (response.result) {
        case Kind::Success:
            return;
        case Kind::HttpError:
        case Kind::HostNotFound:
        case Kind::ConnectionFailed:
        case Kind::Timeout:
        case Kind::CutShort:
        case Kind::LocalError:
            // The status also travels as a number, so a caller can branch on it without parsing
            // the message.
            throw HttpRequestException(std::string(engine::net::ToString(response.result)) + ": " +
                                           std::to_string(response.status) + " " + response.error,
                                       response.status);
        default:
            throw HttpRequestException("Unknown Exception: " + response.error, response.status);
    }
}

}  // namespace mirova::VellAccount
