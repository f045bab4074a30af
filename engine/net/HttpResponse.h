#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/net/HttpHeaders.h"

namespace engine::net {

// How a request ended. The network failures (the server was not reached, or the answer did not
// arrive whole) are told apart from answers with a failing status.
enum class HttpResultKind {
    Success,           // an answer with a status below 400
    HttpError,         // an answer with status 400 or more (or a redirect loop); see status
    HostNotFound,      // DNS could not resolve the host
    ConnectionFailed,  // refused, unreachable, or the secure connection failed
    Timeout,           // the request's timeout passed
    CutShort,          // the connection ended before the whole answer arrived
    Cancelled,         // HttpClient::Cancel, or the client shut down
    InvalidRequest,    // nothing was sent: a bad URL, a scheme other than http(s), a bad header
    LocalError,        // ours: the download file could not be written, the worker hook failed
};

const char* ToString(HttpResultKind kind);
// HostNotFound, ConnectionFailed, Timeout and CutShort.
bool IsNetworkFailure(HttpResultKind kind);

struct HttpResponse {
    HttpResultKind result = HttpResultKind::InvalidRequest;
    int status = 0;              // the HTTP status; 0 when no answer arrived
    std::string error;           // what went wrong, for anything but Success
    HttpHeaders headers;         // of the final answer (after redirects)
    std::string body;            // the body; for a download, empty on success (see file)
    std::string url;             // the URL that answered, after redirects
    std::filesystem::path file;  // the downloaded file, on success
    std::any payload;            // what HttpRequest::onWorkerDone left

    bool Ok() const { return result == HttpResultKind::Success; }
    bool IsNetworkFailure() const { return net::IsNetworkFailure(result); }
    const std::string& Text() const { return body; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

}  // namespace engine::net
