/*
 * Cuts a compact JWT at its dots and checks its signature. The constructor decodes nothing, so bad
 * Base64 or JSON shows up later, from Header, Payload or VerifySignature. A true result from
 * VerifySignature speaks for the signature alone, not for the claims.
 */
#include "app/account/IDToken.h"

#include <stdexcept>

#include "engine/crypto/Base64.h"
#include "engine/crypto/RsaPublicKey.h"

namespace mirova::VellAccount {
namespace {

std::string AsText(const engine::crypto::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

IDToken::IDToken(std::string_view jwt) {
    const auto first = jwt.find('.');
    // A missing first dot is passed on as npos, since npos + 1 would wrap to 0 and search from the
    // start.
    const auto second = first == std::string_view::npos ? first : jwt.find('.', first + 1);
    if (second == std::string_view::npos || jwt.find('.', second + 1) != std::string_view::npos) {
        throw std::invalid_argument("Invalid JWT format.");
    }
    header_ = jwt.substr(0, first);
    payload_ = jwt.substr(first + 1, second - first - 1);
    signature_ = jwt.substr(second + 1);
}

JsonWebToken::Header IDToken::Header() const {
    return JsonWebToken::Header::FromJson(AsText(FromBase64Url(header_)));
}

JsonWebToken::Payload IDToken::Payload() const {
    return JsonWebToken::Payload::FromJson(AsText(FromBase64Url(payload_)));
}

bool IDToken::VerifySignature(const JsonWebKey* jwk) const {
    if (!jwk) throw std::invalid_argument("no key for the ID token");
    const auto modulus = FromBase64Url(jwk->n);
    const auto exponent = FromBase64Url(jwk->e);
    const auto key = engine::crypto::RsaPublicKey::FromComponents(modulus, exponent);
    // The signature covers the encoded text as received; rebuilding it from parsed JSON could
    // change bytes and fail the check.
    const std::string signedPart = header_ + "." + payload_;
    return key.VerifySha256(engine::crypto::AsBytes(signedPart), FromBase64Url(signature_));
}

engine::crypto::Bytes IDToken::FromBase64Url(std::string_view text) {
    std::string s(text);
    // 43 characters leave a remainder of 3, so one "=" is added.
    if (s.size() % 4 != 0) s.append(4 - s.size() % 4, '=');
    for (char& c : s) {
        if (c == '_')
            c = '/';
        else if (c == '-')
            c = '+';
    }
    return engine::crypto::Base64Decode(s);
}

}  // namespace mirova::VellAccount
