#pragma once

#include <memory>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// An RSA public key, as used to check signatures a server made (for example
// the keys of a JSON Web Key set).
class RsaPublicKey {
public:
    // n and e as base64url text without padding (JWK "n" and "e"). Throws
    // CryptoError for malformed text or a modulus under 1024 bits.
    static RsaPublicKey FromJwk(std::string_view n, std::string_view e);
    // Big-endian modulus and exponent bytes.
    static RsaPublicKey FromComponents(ByteView modulus, ByteView exponent);

    ~RsaPublicKey();
    RsaPublicKey(RsaPublicKey&&) noexcept;
    RsaPublicKey& operator=(RsaPublicKey&&) noexcept;
    RsaPublicKey(const RsaPublicKey&) = delete;
    RsaPublicKey& operator=(const RsaPublicKey&) = delete;

    // RSASSA-PKCS1-v1_5 with SHA-256 (JWS "RS256"). False for any signature
    // that does not verify, including one of the wrong length.
    bool VerifySha256(ByteView message, ByteView signature) const;

    int Bits() const;

private:
    struct Key;
    explicit RsaPublicKey(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

}  // namespace engine::crypto
