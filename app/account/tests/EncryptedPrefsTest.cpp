/*
 * Checks password-based encryption of single preference values against a real preference file.
 * EncryptedPrefs writes Base64 text into the shared engine preferences, so the tests can look at
 * the stored form directly, pass it to the static Decrypt, or plant broken values for Get to meet.
 */
#include "app/account/EncryptedPrefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/crypto/Base64.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/LogCapture.h"

namespace mirova::VellAccount {
namespace {

namespace fs = std::filesystem;

class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mirova_encprefs_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The preferences are process-wide and EncryptedPrefs writes through them, so they must be
        // open before any Put or Get.
        engine::Preferences::Open(dir_ / "prefs.sqlite");
    }
    void TearDown() override {
        // Closes the database before its directory is removed.
        engine::Preferences::Close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(EncryptedPrefsTest, EachWriteHasItsOwnSaltAndIvAndReadsBack) {
    EncryptedPrefs prefs;
    prefs.Password("pass word");
    prefs.Put("k", "トークン value");
    const std::string first = engine::Preferences::GetString("k");
    prefs.Put("k", "トークン value");
    const std::string second = engine::Preferences::GetString("k");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find("value"), std::string::npos) << "never in clear";
    for (const auto& text : {first, second}) {
        // salt 32 | IV 32 | whole 32-byte blocks
        const auto raw = engine::crypto::Base64Decode(text);
        // The text is 18 bytes in UTF-8 (four characters of three bytes, then six), padded to one
        // block of 32: 32 + 32 + 32 = 96.
        EXPECT_EQ(raw.size(), 96u);
        // Only the text and the password are passed, so the salt and IV have to be read from the
        // text itself.
        EXPECT_EQ(EncryptedPrefs::Decrypt(text, "pass word"), "トークン value");
    }
    EXPECT_EQ(prefs.Get("k").value_or(""), "トークン value");
    // The preference file survives a reopen (each write is saved at once).
    engine::Preferences::Close();
    engine::Preferences::Open(dir_ / "prefs.sqlite");
    EXPECT_EQ(prefs.Get("k").value_or(""), "トークン value");
    prefs.Delete("k");
    EXPECT_FALSE(engine::Preferences::HasKey("k"));
    EXPECT_FALSE(prefs.Get("k"));
}

TEST_F(EncryptedPrefsTest, PaddingFillsAWholeBlockForAnExactMultiple) {
    const std::string exact(32, 'x');
    const auto raw = engine::crypto::Base64Decode(EncryptedPrefs::Encrypt(exact, "p"));
    // 32 bytes of text gain a full block of padding, so 64 follow the salt and IV.
    EXPECT_EQ(raw.size(), 64u + 64u);
    EXPECT_EQ(EncryptedPrefs::Decrypt(EncryptedPrefs::Encrypt(exact, "p"), "p"), exact);
    EXPECT_EQ(EncryptedPrefs::Decrypt(EncryptedPrefs::Encrypt("", "p"), "p"), "");
}

TEST_F(EncryptedPrefsTest, WithoutAPasswordNothingIsStoredOrRead) {
    engine::testing::LogCapture logs;
    EncryptedPrefs prefs;
    prefs.Put("k", "v");
    EXPECT_FALSE(engine::Preferences::HasKey("k"));
    // The fallback "?" shows that Get returned a present but empty text, although the key does not
    // exist; a missing key with a password set gives no value.
    EXPECT_EQ(prefs.Get("k").value_or("?"), "");
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Please set a password."), 2);
}

TEST_F(EncryptedPrefsTest, StoredEmptyTextDamageAndWrongPassword) {
    EncryptedPrefs prefs;
    prefs.Password("right");
    // Written past Put, so there is nothing to decrypt; Get hands back the empty text and does not
    // throw.
    engine::Preferences::SetString("empty", "");
    EXPECT_EQ(prefs.Get("empty").value_or("?"), "");

    prefs.Put("k", "secret value");
    const std::string text = engine::Preferences::GetString("k");
    // A wrong key almost always breaks the padding; when the last byte happens to pass, the text is
    // still not the value.
    try {
        EXPECT_NE(EncryptedPrefs::Decrypt(text, "wrong"), "secret value");
    } catch (const std::exception&) {
    }
    // The 128 characters become 120, or 90 bytes. After the salt and IV 26 remain, which is not a
    // whole block.
    std::string cut = text.substr(0, text.size() - 8);
    EXPECT_ANY_THROW(EncryptedPrefs::Decrypt(cut, "right"));
    EXPECT_ANY_THROW(EncryptedPrefs::Decrypt("%%%%", "right"));
    // Valid Base64, but its three bytes cannot hold even the salt. Get lets the exception through
    // to its caller.
    engine::Preferences::SetString("k", "AAAA");
    EXPECT_ANY_THROW(prefs.Get("k"));
}

}  // namespace
}  // namespace mirova::VellAccount
