#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mirova {

// Asset names (bundle labels) are lower case on the server and in the store;
// the store lower-cases what it is asked for, while file and URL names hash the
// name as written. A name with an upper-case letter would therefore fetch one
// file and load another, so it is refused.
class AssetNameRule {
public:
    static bool IsValid(std::string_view name) {
        if (name.empty()) return false;
        for (char c : name) {
            if (c >= 'A' && c <= 'Z') return false;
        }
        return true;
    }
    static void Check(std::string_view name) {
        if (!IsValid(name)) {
            throw std::invalid_argument("asset name \"" + std::string(name) +
                                        "\" must be a non-empty lower-case name");
        }
    }
};

}  // namespace mirova
