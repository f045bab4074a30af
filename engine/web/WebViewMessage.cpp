/*
 * Splits a message URL into scheme, path and arguments. An early return hands back a message with
 * only its raw text set.
 */
#include "engine/web/WebViewMessage.h"

#include <cctype>

#include "engine/web/WebUrl.h"

namespace engine::web {

WebViewMessage WebViewMessage::Parse(std::string_view raw) {
    WebViewMessage m;
    m.RawMessage = std::string(raw);
    const auto sep = raw.find("://");
    if (sep == std::string_view::npos || sep == 0) return m;
    const std::string scheme = WebUrl::SchemeOf(raw);
    if (scheme.size() != sep) return m;  // "://" inside something that is no scheme
    m.Scheme = scheme;
    std::string_view rest = raw.substr(sep + 3);
    if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::string_view query;
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // Separators are found before decoding, so an escaped "%2F" or "%26" stays part of its path,
    // key or value.
    m.Path = WebUrl::PercentDecode(rest);
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // The last pair has no '&'; the query then becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        std::string key = WebUrl::PercentDecode(pair.substr(0, eq));
        std::string value =
            eq == std::string_view::npos ? std::string() : WebUrl::PercentDecode(pair.substr(eq + 1));
        // A repeated key keeps its last value: "x=1&x=2" gives "2".
        m.Args[key] = value;
    }
    return m;
}

}  // namespace engine::web
