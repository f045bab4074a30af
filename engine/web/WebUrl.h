#pragma once

#include <string>
#include <string_view>

namespace engine::web {

// The few URL operations a page view needs.
class WebUrl {
public:
    // The scheme in lower case ("" when the text does not begin with one).
    static std::string SchemeOf(std::string_view url);
    // "scheme://host[:port]" in lower case, "" for a URL without authority.
    static std::string OriginOf(std::string_view url);
    // The host without port, lower case.
    static std::string HostOf(std::string_view url);
    // A reference of a page (absolute, "//host/...", "/path", "?query", "#frag" or relative)
    // made absolute against the page's URL, with "." and ".." segments removed.
    static std::string Resolve(std::string_view base, std::string_view reference);
    // "%41" -> "A"; '+' stays as it is. Bad escapes stay as written.
    static std::string PercentDecode(std::string_view text);
    static bool IsHttp(std::string_view url);
};

}  // namespace engine::web
