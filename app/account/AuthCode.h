#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirova::VellAccount {

// One PKCE pair (RFC 7636, S256): 32 random bytes drawn when the object is made; the verifier and
// challenge are derived from them on demand, so they never change for one object.
class AuthCode {
public:
    AuthCode();

    // Base64url without padding of the 32 bytes: 43 characters.
    std::string Verifier() const;
    // Base64url without padding of SHA-256 of the verifier's ASCII bytes: 43 characters.
    std::string Challenge(std::string_view verifier) const;

    // Standard Base64 to base64url: trailing "=" dropped, "+" to "-", "/" to "_".
    static std::string Base64UrlEncode(std::string base64);

private:
    std::array<std::uint8_t, 32> code_{};
};

}  // namespace mirova::VellAccount
