#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::web {

// A message from a page: a URL of a message scheme, "scheme://path?key=value&...".
// Text that is not of that form keeps its raw text with an empty scheme and path.
struct WebViewMessage {
    std::string RawMessage;
    std::string Scheme;                       // lower case
    std::string Path;                         // without leading or trailing '/'
    std::map<std::string, std::string> Args;  // percent-decoded

    static WebViewMessage Parse(std::string_view raw);
};

}  // namespace engine::web
