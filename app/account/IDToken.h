#pragma once

#include <string>
#include <string_view>

#include "app/account/JsonWebKey.h"
#include "app/account/JsonWebToken.h"
#include "engine/crypto/Bytes.h"

namespace mirova::VellAccount {

// One compact JWT, kept as its three parts as received.
class IDToken {
public:
    // Throws std::invalid_argument("Invalid JWT format.") unless the text has exactly three parts.
    explicit IDToken(std::string_view jwt);

    const std::string& HeaderPart() const { return header_; }
    const std::string& PayloadPart() const { return payload_; }
    const std::string& SignaturePart() const { return signature_; }

    // Decoded and parsed on every read.
    JsonWebToken::Header Header() const;
    JsonWebToken::Payload Payload() const;

    // RS256 (RSASSA-PKCS1-v1_5 with SHA-256) over "header.payload" as received, with the key's n
    // and e. A null key throws; a signature that does not verify is false.
    bool VerifySignature(const JsonWebKey* jwk) const;

    // Pads to a multiple of 4, maps "-_" to "+/", decodes standard Base64 (throws when malformed).
    static engine::crypto::Bytes FromBase64Url(std::string_view text);

private:
    std::string header_;
    std::string payload_;
    std::string signature_;
};

}  // namespace mirova::VellAccount
