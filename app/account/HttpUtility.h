#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirova::VellAccount {

// Names and values of a query, in order; a name may occur more than once.
class NameValueCollection {
public:
    void Add(std::optional<std::string> name, std::string value) {
        items_.emplace_back(std::move(name), std::move(value));
    }
    // The value; several values joined with ","; nullopt when the name is absent.
    std::optional<std::string> Get(std::string_view name) const;
    std::size_t Count() const { return items_.size(); }
    const std::vector<std::pair<std::optional<std::string>, std::string>>& Items() const { return items_; }

private:
    std::vector<std::pair<std::optional<std::string>, std::string>> items_;
};

class HttpUtility {
public:
    // Form-urlencoded pairs of a query (one leading "?" dropped): split at "&", each pair at its
    // first "="; a pair without "=" is a value without a name. Bytes are UTF-8.
    static NameValueCollection ParseQueryString(std::string_view query);
    // "+" is a space, %XX a byte; a "%" not followed by two hex digits stays as it is.
    static std::string UrlDecode(std::string_view text);
};

}  // namespace mirova::VellAccount
