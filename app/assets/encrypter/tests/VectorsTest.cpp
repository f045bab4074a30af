/*
 * Checks the store's hashing, salt, key and cipher code against values computed by other tools, so
 * an error shared by the packer and the reader cannot hide. The tests go from the parts to the
 * whole: name hash, salt, derived key and keystream first, then a full text encrypted by the
 * packer and decrypted through each way of using SeekableAesStream. A change that breaks one of
 * these values would make files already packed unreadable.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterException.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/bundle/MemoryReadStream.h"
#include "engine/crypto/Hasher.h"
#include "engine/crypto/Hex.h"
#include "tools/packer/Packer.h"

using namespace Tumbra::Encrypter;
using engine::crypto::FromHex;
using engine::crypto::ToHex;

namespace {

// store_vectors.json is made by make_store_vectors.py with hashlib and the
// OpenSSL command line only.
nlohmann::json Vectors() {
    // If the file cannot be opened the parser gets empty input and throws, so a missing file fails
    // the tests.
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/store_vectors.json");
    return nlohmann::json::parse(in);
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(StoreVectorsTest, NameHashesOfExamplesAndPackageNames) {
    const auto v = Vectors();
    // Without a minimum, an empty list would let the loop pass with nothing checked.
    ASSERT_GE(v["nameHashes"].size(), 10u);
    for (const auto& [name, hash] : v["nameHashes"].items()) {
        EXPECT_EQ(GetNameHash(name), hash.get<std::int32_t>()) << name;
    }
    EXPECT_EQ(GetNameHash("abc"), 1099313834);
    // The hash is a signed 32-bit number, so its text can begin with a minus sign.
    EXPECT_EQ(GetNameHashText("Emotion"), "-812526745");
    EXPECT_EQ(GetNameHash(std::string("a\0b", 3)), GetNameHash("a"));  // cut at NUL
}

TEST(StoreVectorsTest, SaltRule) {
    const auto v = Vectors();
    for (const auto& [hash, text] : v["salts"].items()) {
        // JSON object keys are text, so the hash has to be turned back into a number first.
        EXPECT_EQ(EncrypterCore::SaltFromHash(std::stoll(hash)), Bytes(text.get<std::string>())) << hash;
    }
}

TEST(StoreVectorsTest, KeyAndKeystreamMatchOpenSsl) {
    const auto v = Vectors();
    const auto salt = Bytes(v["salt"].get<std::string>());
    EXPECT_EQ(ToHex(SeekableAesStream::DeriveKey(v["password"].get<std::string>(), salt)), v["key"].get<std::string>());
    // With no base stream the object works on the caller's buffers alone.
    SeekableAesStream stream(nullptr, v["password"].get<std::string>(), salt, 256);
    std::vector<std::uint8_t> zeros(64, 0);
    // Ciphering zeros gives the keystream itself, because the cipher combines it with the data by
    // XOR.
    stream.Cipher(zeros.data(), 0, zeros.size(), 0);
    EXPECT_EQ(ToHex(zeros), v["keystream0"].get<std::string>());
    // Position 37 uses block 3, byte 5; decrypting 37..40 alone equals the whole run's slice.
    std::vector<std::uint8_t> four(4, 0);
    stream.Cipher(four.data(), 0, 4, 37);
    EXPECT_EQ(ToHex(four), v["keystream37"].get<std::string>());
    // Hex uses two characters a byte, so byte 37 starts at character 74 and four bytes take 8.
    EXPECT_EQ(ToHex(four), v["keystream0"].get<std::string>().substr(74, 8));
}

TEST(StoreVectorsTest, ReaderDecryptsAndWriterReproducesCiphertextAndHash) {
    const auto v = Vectors();
    const auto salt = Bytes(v["salt"].get<std::string>());
    const auto plain = FromHex(v["plain"].get<std::string>());
    const auto cipher = FromHex(v["cipher"].get<std::string>());
    // Writer (the packer's encryption) byte for byte.
    const auto written = mirova::packer::Encrypt(plain, v["password"].get<std::string>(), salt);
    EXPECT_EQ(ToHex(written), v["cipher"].get<std::string>());
    EXPECT_EQ(engine::crypto::Sha1Hex(written), v["cipherSha1"].get<std::string>());
    // Reader: through a base stream, in odd pieces from odd positions.
    SeekableAesStream reader(std::make_unique<engine::MemoryReadStream>(cipher), v["password"].get<std::string>(), salt, 256);
    std::vector<std::uint8_t> out(cipher.size());
    // The three reads cover bytes 15 to 16, 0 to 14 and 17 to the end, out of order, so each must
    // take its place in the keystream from the position and not from earlier reads.
    reader.Seek(15);
    ASSERT_EQ(reader.Read(out.data() + 15, 2), 2u);  // crosses from block 1 into block 2
    reader.Seek(0);
    ASSERT_EQ(reader.Read(out.data(), 15), 15u);
    reader.Seek(17);
    ASSERT_EQ(reader.Read(out.data() + 17, out.size() - 17), out.size() - 17);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(reader.Read(out.data(), 10), 0u);  // at the end
    // Whole-buffer and chunked forms without a base stream.
    auto whole = cipher;
    SeekableAesStream mem(nullptr, v["password"].get<std::string>(), salt, 256);
    // Write deciphers the buffer in place; with XOR the same operation encrypts and decrypts.
    mem.Write(whole.data(), 0, whole.size());
    EXPECT_EQ(whole, plain);
    auto chunked = cipher;
    SeekableAesStream chunks(nullptr, v["password"].get<std::string>(), salt, 256);
    std::size_t done = 0;
    while (done < chunked.size()) {
        const std::size_t n = std::min<std::size_t>(16, chunked.size() - done);
        // Here Read also works in place and returns how far it moved. Asserting that it equals n
        // keeps the loop from running forever if it returned 0.
        const auto advanced = chunks.Read(chunked.data(), done, n, static_cast<std::int64_t>(chunked.size()));
        ASSERT_EQ(advanced, n);
        done += advanced;
    }
    EXPECT_EQ(chunked, plain);
}

TEST(StoreVectorsTest, KeyDerivationRefusesShortSaltsAndOtherKeySizes) {
    // Seven bytes of salt are refused and eight accepted, and the third line shows that 128 is
    // what fails in the second.
    EXPECT_THROW(SeekableAesStream(nullptr, "p", Bytes("1234567"), 256), EncrypterArgumentException);
    EXPECT_THROW(SeekableAesStream(nullptr, "p", Bytes("12345678"), 128), EncrypterArgumentException);
    EXPECT_NO_THROW(SeekableAesStream(nullptr, "p", Bytes("12345678"), 256));
    // Trimmed: surrounding white space does not change the key.
    EXPECT_EQ(SeekableAesStream::DeriveKey(" p\t", Bytes("12345678")), SeekableAesStream::DeriveKey("p", Bytes("12345678")));
}
