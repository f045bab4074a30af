#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute URI after RFC 3986, parsed only as far as the platform services need: the
// scheme (to route a link or refuse a browser launch) and the parts around it. Every byte
// must be one the RFC allows (unreserved, reserved, or a %XX escape); spaces, quotes,
// control bytes and raw non-ASCII are refused, so what passes is one unambiguous token.
class Url {
public:
    // nullopt (and the reason in *error) when `text` is not an absolute URI or is longer
    // than maxLength bytes.
    static std::optional<Url> Parse(std::string_view text, std::size_t maxLength,
                                    std::string* error = nullptr);

    const std::string& Text() const { return text_; }
    const std::string& Scheme() const { return scheme_; }  // lower case
    bool HasAuthority() const { return hasAuthority_; }
    const std::string& Host() const { return host_; }  // lower case, brackets kept for IPv6
    const std::string& Path() const { return path_; }
    const std::string& Query() const { return query_; }        // without '?'
    const std::string& Fragment() const { return fragment_; }  // without '#'

private:
    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string host_;
    std::string path_;
    std::string query_;
    std::string fragment_;
};

}  // namespace engine
