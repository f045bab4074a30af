/*
 * Checks RsaPublicKey with a key, message and signature read from data files. The fixture loads
 * them before each test and Key() builds the key from the JWK text. The unchanged set must verify,
 * while a changed message, signature or modulus must give false, and unusable key parts must
 * throw.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/RsaPublicKey.h"

using namespace engine::crypto;

namespace {

// Made by make_rsa_vectors.sh with the OpenSSL command line.
Bytes ReadFile(const std::string& name) {
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    // A file that cannot be opened reads as empty. SetUp notices: JSON parsing throws on empty
    // text, and the assertions catch the other two.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class RsaPublicKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto jwkText = ReadFile("rsa_public_jwk.json");
        jwk = nlohmann::json::parse(jwkText.begin(), jwkText.end());
        message = ReadFile("rsa_message.txt");
        signature = ReadFile("rsa_signature.bin");
        ASSERT_FALSE(message.empty());
        // 256 bytes match the 2048-bit modulus, as a signature is as long as the modulus.
        ASSERT_EQ(signature.size(), 256u);
    }
    // Made on request, since RsaPublicKey has no default constructor and so could not be a member
    // filled in by SetUp.
    RsaPublicKey Key() const { return RsaPublicKey::FromJwk(jwk["n"].get<std::string>(), jwk["e"].get<std::string>()); }

    nlohmann::json jwk;
    Bytes message, signature;
};

}  // namespace

TEST_F(RsaPublicKeyTest, VerifiesSignatureMadeByOpenSslCommandLine) {
    const auto key = Key();
    EXPECT_EQ(key.Bits(), 2048);
    EXPECT_TRUE(key.VerifySha256(message, signature));
}

TEST_F(RsaPublicKeyTest, AnyFlippedByteIsRefused) {
    const auto key = Key();
    // One bit is flipped in the first, middle and last byte, each time on a fresh copy.
    for (std::size_t i : {std::size_t{0}, signature.size() / 2, signature.size() - 1}) {
        auto bad = signature;
        bad[i] ^= 0x01;
        EXPECT_FALSE(key.VerifySha256(message, bad)) << "signature byte " << i;
    }
    for (std::size_t i : {std::size_t{0}, message.size() / 2, message.size() - 1}) {
        auto bad = message;
        bad[i] ^= 0x80;
        EXPECT_FALSE(key.VerifySha256(bad, signature)) << "message byte " << i;
    }
    // The length check in VerifySha256 refuses this one and the empty one before OpenSSL sees
    // them.
    EXPECT_FALSE(key.VerifySha256(message, Bytes(signature.begin(), signature.end() - 1)));
    EXPECT_FALSE(key.VerifySha256(message, {}));
}

TEST_F(RsaPublicKeyTest, AnotherKeyRefusesTheSignature) {
    // Same exponent, modulus with one bit changed: a different (if useless) key.
    auto n = Base64UrlDecode(jwk["n"].get<std::string>());
    // A middle byte leaves the bit length and the last byte alone, so the key still builds and the
    // refusal has to come from the verification itself.
    n[n.size() / 2] ^= 0x10;
    const auto other = RsaPublicKey::FromComponents(n, Base64UrlDecode("AQAB"));
    EXPECT_FALSE(other.VerifySha256(message, signature));
}

TEST_F(RsaPublicKeyTest, MalformedKeysAreRefused) {
    EXPECT_THROW(RsaPublicKey::FromJwk("", "AQAB"), CryptoError);
    EXPECT_THROW(RsaPublicKey::FromJwk(jwk["n"].get<std::string>(), ""), CryptoError);
    EXPECT_THROW(RsaPublicKey::FromJwk("not base64!", "AQAB"), CryptoError);
    // AQAB decodes to 01 00 01, or 65537, only 17 bits long.
    EXPECT_THROW(RsaPublicKey::FromJwk("AQAB", "AQAB"), CryptoError);                            // tiny modulus
    EXPECT_THROW(RsaPublicKey::FromJwk(jwk["n"].get<std::string>(), "AQ"), CryptoError);        // e = 1
    // AAI decodes to 00 02, so the exponent is 2.
    EXPECT_THROW(RsaPublicKey::FromJwk(jwk["n"].get<std::string>(), "AAI"), CryptoError);       // even e
}
