/*
 * Checks base64, base64url and hex in both directions against fixed texts, and checks that
 * malformed text throws CryptoError.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Hex.h"

using namespace engine::crypto;

TEST(EncodingTest, Base64Rfc4648Vectors) {
    // Lengths 0 to 6 cover each remainder modulo 3 at least twice: one byte over gives two padding
    // signs, two bytes over give one.
    const std::pair<const char*, const char*> cases[] = {{"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
        // base64url drops the padding; the decoder takes either.
        std::string url = encoded;
        while (!url.empty() && url.back() == '=') url.pop_back();
        EXPECT_EQ(Base64UrlEncode(AsBytes(plain)), url);
        EXPECT_EQ(Base64UrlDecode(url), decoded);
        EXPECT_EQ(Base64UrlDecode(encoded), decoded);
    }
}

TEST(EncodingTest, UrlAlphabetDiffersAndForeignCharactersAreRefused) {
    // These 24 bits split into the values 62, 63, 62, 63, the two that the alphabets write
    // differently.
    const Bytes bytes = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64Encode(bytes), "+/+/");
    EXPECT_EQ(Base64UrlEncode(bytes), "-_-_");
    EXPECT_EQ(Base64UrlDecode("-_-_"), bytes);
    // Each decoder must refuse the other alphabet's characters.
    EXPECT_THROW(Base64UrlDecode("+/+/"), CryptoError);
    EXPECT_THROW(Base64Decode("-_-_"), CryptoError);
    EXPECT_THROW(Base64Decode("Zm9v!"), CryptoError);
    // A single character carries 6 bits, too few for a byte.
    EXPECT_THROW(Base64Decode("Z"), CryptoError);
}

TEST(EncodingTest, HexBothCasesAndRefusals) {
    const Bytes bytes = {0x00, 0xAB, 0x7F, 0xFF};
    EXPECT_EQ(ToHex(bytes), "00ab7fff");
    EXPECT_EQ(ToHex(bytes, HexCase::Upper), "00AB7FFF");
    EXPECT_EQ(FromHex("00aB7Fff"), bytes);
    // Three digits would leave half a byte over.
    EXPECT_THROW(FromHex("abc"), CryptoError);
    EXPECT_THROW(FromHex("zz"), CryptoError);
}
