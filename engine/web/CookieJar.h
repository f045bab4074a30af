#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace engine::web {

// The cookies every in-app web view shares, kept in memory for the run of the
// app: host-only cookies (name and value per host), "Secure" ones sent only
// over https, "Max-Age" of 0 or less deleting. Main thread only.
class CookieJar {
public:
    // Takes the response's Set-Cookie fields for the URL's host.
    static void Store(std::string_view url, const net::HttpHeaders& responseHeaders);
    // The Cookie header value for a request to the URL ("" when none).
    static std::string HeaderFor(std::string_view url);
    static void Clear();
    static std::size_t Count();
};

}  // namespace engine::web
