#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/account/JsonWebKey.h"

namespace mirova::VellAccount {

// The ID service's key set.
struct JsonWebKeySet {
    std::vector<JsonWebKey> keys;

    // The first key with this kid (exact comparison), or nullptr.
    const JsonWebKey* GetFromKid(std::string_view kid) const;

    static JsonWebKeySet FromJson(const std::string& text);
    // Compact: {"keys":[{"kid","kty","alg","use","e","n"}...]}.
    std::string ToJson() const;
};

}  // namespace mirova::VellAccount
