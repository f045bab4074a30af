#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

// HTTP header fields in the order given or received. Names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name with one.
    void Set(std::string_view name, std::string_view value);
    // Adds a field, keeping any of the same name (Set-Cookie and the like).
    void Add(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    // The first field of that name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }

    const std::vector<Field>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }
    void Clear() { fields_.clear(); }

    static bool SameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace engine::net
