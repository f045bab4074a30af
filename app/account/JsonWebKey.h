#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace mirova::VellAccount {

// One public key of the ID service's key set (RFC 7517); n and e in base64url.
struct JsonWebKey {
    std::string kid;
    std::string kty;
    std::string alg;
    std::string use;
    std::string e;
    std::string n;

    static JsonWebKey FromJson(const nlohmann::json& j);
    nlohmann::ordered_json ToJson() const;
    std::string ToString() const;
};

}  // namespace mirova::VellAccount
