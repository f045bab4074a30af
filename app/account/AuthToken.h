#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirova::VellAccount {

// The token endpoint's reply, and the signed-in user's stored credential.
struct AuthToken {
    std::string access_token;
    std::string token_type;
    std::uint32_t expires_in = 0;  // seconds
    std::string refresh_token;
    std::string scope;
    std::string id_token;  // the signed ID token as received

    // By member name (RFC 6749 / OpenID Connect); throws for text that is not a JSON object or a
    // member of the wrong type.
    static AuthToken FromJson(const std::string& text);
    // The six members in this order; expires_in as a number.
    std::string ToJson() const;

    // The OpenID Connect at_hash check (RS256): left half of SHA-256 of the access token, base64url
    // without padding, compared exactly.
    bool VerifyAtHash(std::string_view atHash) const;
    // For logs: the tokens are masked.
    std::string ToString() const;
};

}  // namespace mirova::VellAccount
