/*
 * Keeps the cookies of web responses in one process-wide list and builds the Cookie header for
 * later requests. Store parses each Set-Cookie line and files the cookie under the URL's host;
 * HeaderFor picks out those whose host matches exactly. WebUrl::HostOf supplies the host on both
 * sides, in lower case and without the port, so a plain string comparison is enough. There is no
 * locking around the list.
 */
#include "engine/web/CookieJar.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/web/WebUrl.h"

namespace engine::web {

namespace {

struct Cookie {
    std::string host, name, value;
    bool secure = false;
};

constexpr std::size_t kMaxCookies = 300;

std::vector<Cookie>& Jar() {
    static std::vector<Cookie> jar;
    return jar;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void CookieJar::Store(std::string_view url, const net::HttpHeaders& headers) {
    const std::string host = WebUrl::HostOf(url);
    if (host.empty()) return;
    for (const std::string& line : headers.GetAll("Set-Cookie")) {
        std::string_view rest(line);
        const auto semi = rest.find(';');
        std::string_view pair = rest.substr(0, semi);
        // Split at the first '=', so a value may hold more of them: "id=a=b" gives the name "id"
        // and the value "a=b".
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        Cookie c{host, Trim(pair.substr(0, eq)), Trim(pair.substr(eq + 1)), false};
        if (c.name.empty()) continue;
        bool remove = false;
        std::string_view attrs = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        while (!attrs.empty()) {
            const auto next = attrs.find(';');
            const std::string attr = Trim(attrs.substr(0, next));
            attrs = next == std::string_view::npos ? std::string_view() : attrs.substr(next + 1);
            const auto aeq = attr.find('=');
            const std::string key = Lower(attr.substr(0, aeq));
            if (key == "secure") c.secure = true;
            if (key == "max-age" && aeq != std::string::npos) {
                const std::string v = Trim(std::string_view(attr).substr(aeq + 1));
                if (!v.empty() && (v[0] == '-' || std::strtol(v.c_str(), nullptr, 10) <= 0)) remove = true;
            }
        }
        auto& jar = Jar();
        // The old cookie goes before the size check, so replacing one in a full jar evicts no
        // other. A replaced cookie thereby moves to the back, and the front is the one set longest
        // ago.
        jar.erase(std::remove_if(jar.begin(), jar.end(),
                                 [&](const Cookie& o) { return o.host == c.host && o.name == c.name; }),
                  jar.end());
        if (!remove) {
            if (jar.size() >= kMaxCookies) jar.erase(jar.begin());
            jar.push_back(std::move(c));
        }
    }
}

std::string CookieJar::HeaderFor(std::string_view url) {
    const std::string host = WebUrl::HostOf(url);
    const bool https = WebUrl::SchemeOf(url) == "https";
    std::string out;
    for (const auto& c : Jar()) {
        // A secure cookie is held back, not deleted, when the URL is not https.
        if (c.host != host || (c.secure && !https)) continue;
        if (!out.empty()) out += "; ";
        out += c.name + "=" + c.value;
    }
    return out;
}

void CookieJar::Clear() {
    Jar().clear();
}
std::size_t CookieJar::Count() {
    return Jar().size();
}

}  // namespace engine::web
