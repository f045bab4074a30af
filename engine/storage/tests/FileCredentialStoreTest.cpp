/*
 * Checks the file-backed credential store through its public calls and by editing its two files,
 * the store and the key, directly. Reading must report damage as an error and change nothing,
 * while writing over unreadable files sets them aside and starts afresh. Reopening the folder with
 * a new instance shows what really reached the disk.
 */
#include "engine/storage/FileCredentialStore.h"

#include <gtest/gtest.h>

#include "engine/storage/tests/StorageTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace testsupport;

class FileCredentialStoreTest : public ::testing::Test {
protected:
    TempDir tmp_;
    // The fixture only names this folder and leaves making it to the store.
    fs::path folder_ = tmp_ / "data";
};

const std::string kToken = "eyJhbGciOiJSUzI1NiJ9.secret-token-value";

TEST_F(FileCredentialStoreTest, RoundTripAcrossInstances) {
    {
        FileCredentialStore store(folder_);
        EXPECT_EQ(store.Get("token"), std::nullopt);
        store.Set("token", kToken);
        // The length is given because a zero byte would end the literal.
        store.Set("binary", std::string("\0\xff\x01", 3));
        store.Set("empty", "");
        store.Set("token2", "other");
        EXPECT_EQ(store.Get("token"), kToken);
    }
    FileCredentialStore store(folder_);
    EXPECT_EQ(store.Get("token"), kToken);
    EXPECT_EQ(store.Get("binary"), std::string("\0\xff\x01", 3));
    // An empty secret is a value, distinct from nullopt for a missing key.
    EXPECT_EQ(store.Get("empty"), std::string());
    EXPECT_TRUE(store.Delete("token"));
    // The second delete finds nothing, which is false and not an error.
    EXPECT_FALSE(store.Delete("token"));
    EXPECT_EQ(store.Get("token"), std::nullopt);
    EXPECT_EQ(FileCredentialStore(folder_).Get("token2"), "other");
    store.Set("token2", "replaced");
    EXPECT_EQ(FileCredentialStore(folder_).Get("token2"), "replaced");
}

TEST_F(FileCredentialStoreTest, FilesAreUserOnlyAndHoldNoClearText) {
    // With umask 0, the modes below can come only from the store itself.
    ScopedUmask permissive(0);
    FileCredentialStore store(folder_);
    store.Set("account-token", kToken);
    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(store.StoreFile()), 0600u);
    EXPECT_EQ(ModeOf(store.KeyFile()), 0600u);
    EXPECT_EQ(fs::file_size(store.KeyFile()), 32u);

    const std::string onDisk = ReadBytes(store.StoreFile());
    EXPECT_EQ(onDisk.find("secret-token"), std::string::npos);
    EXPECT_EQ(onDisk.find("account-token"), std::string::npos) << "keys are secret too";

    // A new nonce each write: the same contents never give the same bytes.
    store.Set("account-token", kToken);
    EXPECT_NE(ReadBytes(store.StoreFile()), onDisk);
}

TEST_F(FileCredentialStoreTest, GetWritesNothing) {
    FileCredentialStore store(folder_);
    EXPECT_EQ(store.Get("anything"), std::nullopt);
    // Even the key file must wait for the first write.
    EXPECT_FALSE(fs::exists(store.KeyFile()));
    EXPECT_FALSE(fs::exists(store.StoreFile()));
}

TEST_F(FileCredentialStoreTest, EveryFlippedByteIsAnErrorNotGarbage) {
    FileCredentialStore store(folder_);
    store.Set("token", kToken);
    const std::string good = ReadBytes(store.StoreFile());
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // XOR with 1 changes every byte value, so each round really damages one byte.
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        WriteBytes(store.StoreFile(), bad);
        EXPECT_THROW(store.Get("token"), CredentialStoreError) << "byte " << i;
    }
    // An empty store file counts as damaged; only an absent one means no credentials.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, good.size() - 1}) {
        WriteBytes(store.StoreFile(), good.substr(0, size));
        EXPECT_THROW(store.Get("token"), CredentialStoreError) << "cut to " << size;
    }
    // Putting the good bytes back shows the failed reads left the key usable.
    WriteBytes(store.StoreFile(), good);
    EXPECT_EQ(store.Get("token"), kToken);
}

TEST_F(FileCredentialStoreTest, AnotherInstallsKeyCannotRead) {
    FileCredentialStore store(folder_);
    store.Set("token", kToken);
    fs::remove(store.KeyFile());
    EXPECT_THROW(store.Get("token"), CredentialStoreError);

    FileCredentialStore other(tmp_ / "other");
    other.Set("x", "y");
    // copy_file throws if the target exists, so this also shows that the failed Get made no new
    // key.
    fs::copy_file(other.KeyFile(), store.KeyFile());
    EXPECT_THROW(store.Get("token"), CredentialStoreError);

    // Nine bytes where a key has 32.
    WriteBytes(store.KeyFile(), "short key");
    EXPECT_THROW(store.Get("token"), CredentialStoreError);
}

TEST_F(FileCredentialStoreTest, WriteAfterDamageKeepsTheBadFileAndStartsOver) {
    FileCredentialStore store(folder_);
    store.Set("token", kToken);
    std::string bad = ReadBytes(store.StoreFile());
    bad[bad.size() / 2] ^= 0x40;
    WriteBytes(store.StoreFile(), bad);

    // Starts after the damage, so only errors from the write are counted.
    LogCapture log;
    store.Set("new", "value");
    // ASSERT stops here when the list is empty, since the next line indexes it.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("authentication failed"), std::string::npos) << log.Errors()[0];
    auto moved =
        FilesStartingWith(folder_, std::string(FileCredentialStore::kStoreFileName) + ".unreadable-");
    ASSERT_EQ(moved.size(), 1u);
    // The damaged bytes must be kept exactly, not a repaired or shortened copy.
    EXPECT_EQ(ReadBytes(moved[0]), bad);
    EXPECT_EQ(store.Get("new"), "value");
    EXPECT_EQ(store.Get("token"), std::nullopt);
}

TEST_F(FileCredentialStoreTest, MissingKeyFileOnWriteMovesTheStoreAsideAndMakesANewKey) {
    FileCredentialStore store(folder_);
    store.Set("token", kToken);
    const std::string oldStore = ReadBytes(store.StoreFile());
    // The key file is present but 3 bytes long, so the store can no longer be decrypted.
    WriteBytes(store.KeyFile(), "bad");

    LogCapture log;
    EXPECT_TRUE(!store.Delete("token"));  // the old store is unreadable, so there was nothing to delete
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(
        FilesStartingWith(folder_, std::string(FileCredentialStore::kStoreFileName) + ".unreadable-").size(),
        1u);
    EXPECT_EQ(
        FilesStartingWith(folder_, std::string(FileCredentialStore::kKeyFileName) + ".unreadable-").size(),
        1u);
    // Delete alone has already put a new 32-byte key in place, before the next Set.
    EXPECT_EQ(fs::file_size(store.KeyFile()), 32u);
    store.Set("token", "again");
    EXPECT_EQ(FileCredentialStore(folder_).Get("token"), "again");
}

}  // namespace
}  // namespace engine
