#pragma once

#include <utility>

#include "app/account/HttpRequest.h"

namespace mirova {

// The sign-in flow's sender: the account library's, on the main loop's tasks.
class AppHttpRequest {
public:
    template <class T>
    static engine::Task<T> Send(engine::net::HttpRequest request) {
        auto pending = VellAccount::HttpRequest::Send<T>(std::move(request));
        co_return co_await pending;
    }
    static void ErrorHandle(const engine::net::HttpResponse& response) {
        VellAccount::HttpRequest::ErrorHandle(response);
    }
};

}  // namespace mirova
