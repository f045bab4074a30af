/*
 * Exercises the static credential calls on top of a real encrypted file store in a temporary
 * directory. The calls go through one process-wide instance, which each test installs and removes,
 * and they use a key derived from the device's package id. A store that can no longer be read must
 * look the same to callers as an empty one.
 */
#include "app/account/CredentialManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/account/PlatformCredentialManager.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/testing/LogCapture.h"

namespace mirova {
namespace {

namespace fs = std::filesystem;

class CredentialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs in parallel from sharing a directory.
        dir_ = fs::temp_directory_path() / ("mirova_credentials_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        CredentialManager::SetInstance(
            std::make_unique<PlatformCredentialManager>(std::make_unique<engine::FileCredentialStore>(dir_)));
    }
    void TearDown() override {
        // Drops the instance first, so that no store is left pointing at the removed directory.
        CredentialManager::SetInstance(nullptr);
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

TEST_F(CredentialManagerTest, KeepsTheCredentialUnderThePackageKey) {
    engine::DeviceProfile profile;
    profile.packageId = "org.example.mirova";
    engine::ScopedDeviceProfile scoped(profile);
    EXPECT_EQ(CredentialManager::Key(), "org.example.mirova-vellcast-id");
    EXPECT_FALSE(CredentialManager::Get());

    CredentialManager::Put(R"({"access_token":"a","id_token":"b"})");
    EXPECT_EQ(CredentialManager::Get().value_or(""), R"({"access_token":"a","id_token":"b"})");
    // Reads by the full key, which shows that the static calls store under exactly that name.
    EXPECT_EQ(CredentialManager::Instance().Get("org.example.mirova-vellcast-id").value_or(""),
              R"({"access_token":"a","id_token":"b"})");
    CredentialManager::Delete();
    EXPECT_FALSE(CredentialManager::Get());
}

TEST_F(CredentialManagerTest, AStoreThatCannotBeReadGivesNothingAndWarnsWithoutTheSecret) {
    CredentialManager::Put("secret-token-record");
    // Damage the encrypted file: it no longer authenticates.
    const fs::path file = dir_ / engine::FileCredentialStore::kStoreFileName;
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // Flipping one bit is sure to change the byte while leaving the length alone.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
    // The unnamed stream closes at the end of this statement, so the damage is on disk before the
    // next read.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    engine::testing::LogCapture logs;
    EXPECT_FALSE(CredentialManager::Get());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "invalid token"), 1);
    EXPECT_FALSE(logs.Contains("secret-token-record"));
}

}  // namespace
}  // namespace mirova
