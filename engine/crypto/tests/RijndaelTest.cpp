/*
 * Compares Rijndael with vectors from a data file and with AES-256, then checks whole buffers,
 * encryption in place and refused sizes. The file supplies the wide-block cases, so the first test
 * also demands a minimum number of vectors; a missing or shortened file fails instead of passing
 * with nothing checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Hex.h"
#include "engine/crypto/Rijndael.h"

using namespace engine::crypto;

namespace {

// blockBits counts bits while Rijndael takes bytes, hence the division by 8 in the test.
struct Vector {
    std::size_t blockBits;
    Bytes key, plain, cipher;
};

// rijndael_vectors.txt was made with libmcrypt; see make_rijndael_vectors.c.
std::vector<Vector> LoadVectors() {
    // If the file cannot be opened the loop reads nothing and the list comes back empty, which the
    // caller's size check catches.
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/rijndael_vectors.txt");
    std::vector<Vector> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::size_t bits = 0;
        std::string key, plain, cipher;
        fields >> bits >> key >> plain >> cipher;
        out.push_back({bits, FromHex(key), FromHex(plain), FromHex(cipher)});
    }
    return out;
}

}  // namespace

TEST(RijndaelTest, MatchesVectorsOfAnIndependentImplementation) {
    const auto vectors = LoadVectors();
    ASSERT_GE(vectors.size(), 20u);
    std::size_t wide = 0;
    for (const auto& v : vectors) {
        SCOPED_TRACE(ToHex(v.key) + " " + std::to_string(v.blockBits));
        Rijndael cipher(v.key, v.blockBits / 8);
        // Must stop the test here, because the block calls below use BlockSize() bytes through
        // bare pointers.
        ASSERT_EQ(cipher.BlockSize(), v.plain.size());
        Bytes out(v.plain.size());
        cipher.EncryptBlock(v.plain.data(), out.data());
        EXPECT_EQ(ToHex(out), ToHex(v.cipher));
        // Decrypts the vector's own ciphertext, so an encryption error cannot hide a matching
        // decryption error.
        cipher.DecryptBlock(v.cipher.data(), out.data());
        EXPECT_EQ(ToHex(out), ToHex(v.plain));
        if (v.blockBits == 256) ++wide;
    }
    EXPECT_GE(wide, 8u);
}

TEST(RijndaelTest, WithAHundredTwentyEightBitBlockItIsAes256) {
    // FIPS 197 appendix C.3.
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    Rijndael aes(key, 16);
    // The 8-word key outweighs the 4-column block: max(8, 4) + 6 = 14.
    EXPECT_EQ(aes.Rounds(), 14u);
    EXPECT_EQ(ToHex(aes.Encrypt(FromHex("00112233445566778899aabbccddeeff"))), "8ea2b7ca516745bfeafc49904b496089");
}

TEST(RijndaelTest, WholeBufferRoundTripInPlaceAndSizeChecks) {
    Bytes key(32);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xA0 + i);
    Rijndael cipher(key);
    EXPECT_EQ(cipher.BlockSize(), 32u);
    Bytes plain(32 * 5);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i);
    const Bytes encrypted = cipher.Encrypt(plain);
    EXPECT_NE(encrypted, plain);
    // ECB: each block on its own.
    Bytes block(plain.begin() + 64, plain.begin() + 96);
    // Bytes 64 to 95 are the third block; encrypted alone and in place, they must match the same
    // range of the whole-buffer result.
    cipher.EncryptBlock(block.data(), block.data());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), encrypted.begin() + 64));
    EXPECT_EQ(cipher.Decrypt(encrypted), plain);
    EXPECT_THROW(cipher.Encrypt(Bytes(31)), CryptoError);
    EXPECT_THROW(cipher.Decrypt(Bytes(33)), CryptoError);
    // 20 bytes are whole 32-bit words, yet not an accepted size for key or block.
    EXPECT_THROW(Rijndael(Bytes(20)), CryptoError);
    EXPECT_THROW(Rijndael(key, 20), CryptoError);
}
