/*
 * Splits a query string into decoded names and values and looks them up by name.
 */
#include "app/account/HttpUtility.h"

namespace mirova::VellAccount {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> NameValueCollection::Get(std::string_view name) const {
    std::optional<std::string> out;
    for (const auto& [key, value] : items_) {
        // A pair without "=" has no name and is skipped even when "" is asked for; "=x" has an
        // empty name and is found. For "a=1&b=2&a=3", asking for "a" gives "1,3".
        if (!key || *key != name) continue;
        if (out) {
            *out += ',';
            *out += value;
        } else {
            out = value;
        }
    }
    return out;
}

std::string HttpUtility::UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%41" is 4 * 16 + 1 = 65, "A". The result is not decoded again, so "%2541" gives
            // "%41".
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

NameValueCollection HttpUtility::ParseQueryString(std::string_view query) {
    NameValueCollection out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    if (query.empty()) return out;
    std::size_t start = 0;
    // The "<=" lets a trailing "&" add one last empty, unnamed value: in "a=1&" start becomes 4,
    // the size. After the last piece start is size + 1, which ends the loop.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const auto pair = query.substr(start, end - start);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            out.Add(std::nullopt, UrlDecode(pair));
        } else {
            // Decoding comes after the split, so "%26" or "%3D" ends up inside a value instead of
            // cutting it.
            out.Add(UrlDecode(pair.substr(0, eq)), UrlDecode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

}  // namespace mirova::VellAccount
