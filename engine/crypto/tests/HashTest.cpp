/*
 * Checks SHA-1 and SHA-256 against published digests, both for bytes in memory and for files, and
 * feeds SHA-1 in pieces through Hasher. FipsCases supplies the messages with lower-case digests,
 * Upper turns those into the upper-case form, and TempFile puts a message on disk for the file
 * functions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Hasher.h"

using namespace engine::crypto;

namespace {

// Examples published with FIPS 180 (SHA-1 and SHA-256 example computations).
struct HashCase {
    std::string message;
    const char* sha1;
    const char* sha256;
};

// The second message is 56 bytes long, so the padding and length no longer fit in its 64-byte
// block and a second block is needed. The million letters fill exactly 15625 blocks, and the empty
// message is padding alone.
std::vector<HashCase> FipsCases() {
    return {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
}

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keeps one file on disk for as long as the object lives. The name joins the test seed and a
// counter, so two objects in one process never share a file.
class TempFile {
public:
    explicit TempFile(const std::string& contents) {
        path_ = std::filesystem::temp_directory_path() /
                ("mirova_hash_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(counter_++));
        // The unnamed stream closes at the end of this statement, so the contents are written out
        // before a test reads them. Binary mode keeps newlines unchanged.
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace

TEST(HashTest, BytesMatchPublishedExamplesInBothCases) {
    for (const auto& c : FipsCases()) {
        // Shortened so that the million-letter message does not flood a failure report.
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(ToHex(Sha1(AsBytes(c.message))), c.sha1);
        EXPECT_EQ(Sha1Hex(AsBytes(c.message), HexCase::Lower), c.sha1);
        EXPECT_EQ(Sha1Hex(AsBytes(c.message)), Upper(c.sha1));  // upper case is the default for SHA-1 texts
        EXPECT_EQ(Sha256Hex(AsBytes(c.message)), c.sha256);
        EXPECT_EQ(Sha256Hex(AsBytes(c.message), HexCase::Upper), Upper(c.sha256));
    }
}

TEST(HashTest, StreamedFilesMatchPublishedExamples) {
    for (const auto& c : FipsCases()) {
        SCOPED_TRACE(c.message.substr(0, 20));
        TempFile file(c.message);
        EXPECT_EQ(Sha1FileHex(file.Path(), HexCase::Lower), c.sha1);
        EXPECT_EQ(Sha1FileHex(file.Path()), Upper(c.sha1));
        EXPECT_EQ(Sha256FileHex(file.Path()), c.sha256);
        EXPECT_EQ(ToHex(Sha256File(file.Path())), c.sha256);
    }
}

TEST(HashTest, IncrementalUpdatesInOddPiecesGiveTheWholeDigestAndRestart) {
    const std::string message(1000000, 'a');
    Hasher hasher(HashAlgorithm::Sha1);
    std::size_t pos = 0;
    // The pieces grow as 1, 4, 13, 40, 121 and so on, so updates begin and end at uneven places
    // within SHA-1's 64-byte blocks.
    for (std::size_t piece = 1; pos < message.size(); piece = piece * 3 + 1) {
        // The last piece is cut to what remains.
        const std::size_t n = std::min(piece, message.size() - pos);
        hasher.Update(AsBytes(std::string_view(message).substr(pos, n)));
        pos += n;
    }
    EXPECT_EQ(ToHex(hasher.Finish()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // After Finish the hasher is fresh again.
    hasher.Update(AsBytes("abc"));
    EXPECT_EQ(ToHex(hasher.Finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hasher::DigestSize(HashAlgorithm::Sha1), 20u);
    EXPECT_EQ(Hasher::DigestSize(HashAlgorithm::Sha256), 32u);
}

TEST(HashTest, MissingFileIsAnError) {
    EXPECT_THROW(Sha1File("/nonexistent/mirova/file"), CryptoError);
    // Here the directory exists and only the file is missing, unlike the path above.
    EXPECT_THROW(Sha256File(std::filesystem::temp_directory_path() / "mirova_no_such_file_here"), CryptoError);
}
