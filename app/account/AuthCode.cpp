/*
 * Draws the random bytes of a PKCE pair once and encodes them; Challenge hashes the verifier's
 * text, not the raw bytes, so it must be given exactly what Verifier returned.
 */
#include "app/account/AuthCode.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Hasher.h"
#include "engine/crypto/SecureRandom.h"

namespace mirova::VellAccount {

AuthCode::AuthCode() {
    engine::crypto::FillRandom(code_);
}

std::string AuthCode::Verifier() const {
    return Base64UrlEncode(engine::crypto::Base64Encode(code_));
}

std::string AuthCode::Challenge(std::string_view verifier) const {
    return Base64UrlEncode(
        engine::crypto::Base64Encode(engine::crypto::Sha256(engine::crypto::AsBytes(verifier))));
}

// 32 bytes make 44 Base64 characters ending in one "=", hence 43 here.
std::string AuthCode::Base64UrlEncode(std::string base64) {
    while (!base64.empty() && base64.back() == '=') base64.pop_back();
    for (char& c : base64) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return base64;
}

}  // namespace mirova::VellAccount
