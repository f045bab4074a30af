/*
 * Builds requests of the common shapes and turns the method and result enums into text. The other
 * factories start from Get, which leaves the defaults of HttpRequest in place, then change the
 * method and, for Post, the body. Nothing is sent or checked here; the url is stored as given.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpResponse.h"

namespace engine::net {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::Head(std::string url) {
    HttpRequest r = Get(std::move(url));
    r.method = HttpMethod::Head;
    return r;
}

HttpRequest HttpRequest::Delete(std::string url) {
    HttpRequest r = Get(std::move(url));
    r.method = HttpMethod::Delete;
    return r;
}

HttpRequest HttpRequest::Post(std::string url, UrlEncodedForm form) {
    HttpRequest r = Get(std::move(url));
    r.method = HttpMethod::Post;
    // The variant now holds UrlEncodedForm instead of the monostate left by Get; the form is still
    // unencoded.
    r.body = std::move(form);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, MultipartForm form) {
    HttpRequest r = Get(std::move(url));
    r.method = HttpMethod::Post;
    r.body = std::move(form);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::string data, std::string contentType) {
    HttpRequest r = Get(std::move(url));
    r.method = HttpMethod::Post;
    // The content type stays beside the data in RawBody; headers is left empty.
    r.body = RawBody{std::move(data), std::move(contentType)};
    return r;
}

const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "?";
}

const char* ToString(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::Success:
            return "Success";
        case HttpResultKind::HttpError:
            return "HttpError";
        case HttpResultKind::HostNotFound:
            return "HostNotFound";
        case HttpResultKind::ConnectionFailed:
            return "ConnectionFailed";
        case HttpResultKind::Timeout:
            return "Timeout";
        case HttpResultKind::CutShort:
            return "CutShort";
        case HttpResultKind::Cancelled:
            return "Cancelled";
        case HttpResultKind::InvalidRequest:
            return "InvalidRequest";
        case HttpResultKind::LocalError:
            return "LocalError";
    }
    return "?";
}

// HttpError gives false because a server did answer. The default also covers Success, Cancelled,
// InvalidRequest and LocalError, so a new kind counts as no network failure until it is listed
// here.
bool IsNetworkFailure(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::HostNotFound:
        case HttpResultKind::ConnectionFailed:
        case HttpResultKind::Timeout:
        case HttpResultKind::CutShort:
            return true;
        default:
            return false;
    }
}

}  // namespace engine::net
