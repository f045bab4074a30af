/*
 * Checks PBKDF2 and the AES-256 block cipher against published vectors, and then what those
 * vectors leave open: output lengths, refused arguments, reuse of one cipher object and encryption
 * in place. Results are mostly compared as lower-case hex, so a failure prints text that can be
 * held against the standard.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Aes256Ecb.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Hex.h"
#include "engine/crypto/Pbkdf2.h"

using namespace engine::crypto;

// RFC 6070 test vectors for PBKDF2-HMAC-SHA1 (the 16777216-iteration one is
// left out: it takes seconds).
TEST(Pbkdf2Test, Rfc6070Vectors) {
    // key is the expected result in hex, with two digits for each byte of length.
    struct Case {
        std::string password;
        std::string salt;
        unsigned iterations;
        std::size_t length;
        const char* key;
    };
    // The 25-byte case needs a second 20-byte SHA-1 block. The last case has zero bytes inside its
    // strings, so the sizes 9 and 5 are given; without them std::string would stop at the zero.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.key);
    }
}

// PBKDF2 makes its output in separate 20-byte blocks, so asking for more must leave the first 20
// bytes as they were. 48 bytes take three blocks, the last cut to 8.
TEST(Pbkdf2Test, LongerOutputExtendsTheShorterAndBadArgumentsAreRefused) {
    const auto k20 = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 20);
    const auto k48 = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 48);
    EXPECT_TRUE(std::equal(k20.begin(), k20.end(), k48.begin()));
    EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("saltsalt"), 0, 32), CryptoError);
    EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("saltsalt"), 1, 0), CryptoError);
    // Empty password and salt are valid input.
    EXPECT_EQ(Pbkdf2HmacSha1({}, {}, 1, 20).size(), 20u);
}

// FIPS 197 appendix C.3 (AES-256).
TEST(Aes256EcbTest, Fips197AppendixC3) {
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const auto plain = FromHex("00112233445566778899aabbccddeeff");
    Aes256Ecb aes(key);
    Aes256Ecb::Block in{};
    std::copy(plain.begin(), plain.end(), in.begin());
    EXPECT_EQ(ToHex(aes.EncryptBlock(in)), "8ea2b7ca516745bfeafc49904b496089");
    // The object is reused for many blocks: a second call gives the same answer.
    EXPECT_EQ(ToHex(aes.EncryptBlock(in)), "8ea2b7ca516745bfeafc49904b496089");
}

TEST(Aes256EcbTest, ManyBlocksAtOnceMatchOneAtATimeInPlace) {
    const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Aes256Ecb aes(key);
    Bytes buffer(16 * 37);
    // The cast keeps the low eight bits. The pattern repeats only after 256 bytes, so neighbouring
    // blocks differ and a mix-up between them would show.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 7);
    Bytes single(buffer.size());
    // This has to run before the in-place call below, which overwrites the plaintext in buffer.
    for (std::size_t b = 0; b < 37; ++b) aes.EncryptBlock(buffer.data() + 16 * b, single.data() + 16 * b);
    aes.EncryptBlocks(buffer.data(), buffer.data(), 37);
    EXPECT_EQ(buffer, single);
    // SP 800-38A F.1.5, ECB-AES256 block 1.
    const auto p = FromHex("6bc1bee22e409f96e93d7e117393172a");
    Bytes c(16);
    aes.EncryptBlock(p.data(), c.data());
    EXPECT_EQ(ToHex(c), "f3eed1bdb5d2a03c064b5a7e3db181f8");
}

TEST(Aes256EcbTest, WrongKeySizesAreRefused) {
    // 16 and 24 bytes are proper AES key lengths but not for AES-256; 31 and 33 lie on either side
    // of the accepted 32.
    for (std::size_t n : {0u, 16u, 24u, 31u, 33u}) {
        const Bytes key(n, 1);
        EXPECT_THROW(Aes256Ecb{key}, CryptoError) << n;
    }
}
