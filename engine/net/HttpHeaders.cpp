/*
 * Keeps header fields in one vector that lookups and removals scan in order, with SameName as the
 * only test of whether two names match.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>

namespace engine::net {

// Folds only A-Z, so the result does not depend on the locale: "ETag" matches "etag". Comparing
// sizes first keeps std::equal from reading past the end of b.
bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// A replaced field moves to the end of the order.
void HttpHeaders::Set(std::string_view name, std::string_view value) {
    Remove(name);
    Add(name, value);
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    fields_.emplace_back(name, value);
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return SameName(f.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& f : fields_)
        if (SameName(f.first, name)) return f.second;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& f : fields_)
        if (SameName(f.first, name)) out.push_back(f.second);
    return out;
}

}  // namespace engine::net
