#pragma once

#include <utility>

#include "app/account/HttpRequestException.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/Task.h"

namespace mirova::VellAccount {

// Sends one request to the ID service and reads its JSON reply into a record. Failures come out of
// the task as exceptions: HttpRequestException for the transfer, the record's own for the body.
class HttpRequest {
public:
    template <class T>
    static engine::Task<T> Send(engine::net::HttpRequest request) {
        // Named first: GCC 12 mishandles a temporary inside a co_await expression.
        auto pending = engine::net::HttpClient::Default().SendAsync(std::move(request));
        engine::net::HttpResponse response = co_await pending;
        ErrorHandle(response);
        co_return T::FromJson(response.body);
    }

    // Returns when the transfer succeeded. A network failure, an HTTP error status or a failure of
    // our own side throws "{outcome}: {status} {error}"; anything else "Unknown Exception: {error}".
    // The body is never part of the message (a refusal may quote what was sent).
    static void ErrorHandle(const engine::net::HttpResponse& response);
};

}  // namespace mirova::VellAccount
