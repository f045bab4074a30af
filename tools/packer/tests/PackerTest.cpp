/*
 * Packs tiny one-file descriptions into a temporary folder and checks what Pack refuses, what it
 * repeats byte for byte and where it puts the server copies. The fixture makes a content folder
 * holding a single a.txt, and each test packs into its own subfolders beside it. StorePassword is
 * tested directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/assets/encrypter/NameHash.h"
#include "engine/crypto/Hasher.h"
#include "tools/packer/Packer.h"

using namespace mirova::packer;
namespace fs = std::filesystem;

namespace {

class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the folder, so tests running side by side do not share files;
        // clearing it first drops what an aborted run left behind.
        root = fs::temp_directory_path() / ("mirova_packer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "content");
        std::ofstream(root / "content" / "a.txt") << "a";
    }
    void TearDown() override { fs::remove_all(root); }

    // Label and password are spliced into JSON text unescaped, so a caller's "po\\tse" reaches the
    // parser as the escape \t and becomes a real tab in the label.
    PackageDescription With(const std::string& label, const std::string& password = "Passw0rd") {
        return PackageDescription::FromJson(nlohmann::json::parse(R"({"guid": "0123456789abcdef0123456789abcdef",
          "packages": [{"name": "Pose", "manifestPassword": "Manifest1", "labels": [{"label": ")" + label +
                                                                 R"(", "password": ")" + password +
                                                                 R"(", "files": [{"path": "a.txt", "type": "text", "source": "a.txt"}]}]}]})"));
    }
    fs::path root;
};

}  // namespace

TEST_F(PackerTest, RefusesWhatTheStoreCouldNotLoad) {
    // The descriptions are built outside EXPECT_THROW, so FromJson has to accept them all and the
    // refusal has to come from Pack. The overlong password has 33 characters against a GUID of 32
    // digits.
    const struct {
        const char* why;
        PackageDescription d;
    } cases[] = {
        {"mixed-case label", With("Pose_0001")},
        {"label leading out of the cache", With("../pose")},
        {"label with a tab", With("po\\tse")},
        {"password with a tab", With("pose", "pass\\tword")},
        {"password with a line feed", With("pose", "pass\\nword")},
        {"empty password", With("pose", "")},
        {"password outside the alphabet", With("pose", "pass word")},
        {"password longer than the GUID", With("pose", std::string(33, 'a'))},
        {"name hash collision", PackageDescription::FromJson(nlohmann::json::parse(R"({"packages": [{"name": "P", "labels": [
            {"label": "c1830287", "files": []}, {"label": "c3600158", "files": []}]}]})"))},
        {"source outside the content", PackageDescription::FromJson(nlohmann::json::parse(R"({"packages": [{"name": "P", "labels": [
            {"label": "x", "files": [{"path": "a", "source": "../secret"}]}]}]})"))},
    };
    // Proves that the two labels of the collision case really share a hash; otherwise that case
    // would not test a collision.
    ASSERT_EQ(Tumbra::Encrypter::GetNameHash("c1830287"), Tumbra::Encrypter::GetNameHash("c3600158"));
    for (const auto& c : cases) {
        EXPECT_THROW(Pack(c.d, root / "content", root / "out"), PackError) << c.why;
    }
}

TEST_F(PackerTest, FixedPasswordsAndGuidGiveTheSameBytesAndAMatchingManifest) {
    const auto first = Pack(With("pose_0001"), root / "content", root / "out1");
    const auto second = Pack(With("pose_0001"), root / "content", root / "out2");
    for (const auto& [name, file] : first.files) {
        EXPECT_EQ(engine::crypto::Sha1FileHex(file), engine::crypto::Sha1FileHex(second.files.at(name))) << name;
    }
    EXPECT_EQ(first.files.at("pose_0001").filename().string(), Tumbra::Encrypter::GetNameHashText("pose_0001"));
    EXPECT_EQ(first.files.at("Pose").filename().string(), Tumbra::Encrypter::GetNameHashText("Pose"));
    // Generated passwords differ per run (sample keys are made per build).
    auto d = With("pose_0001");
    // Only the bundle password and the GUID are cleared; the manifest password stays fixed.
    d.packages[0].labels[0].password.reset();
    d.guid.reset();
    const auto a = Pack(d, root / "content", root / "out3");
    const auto b = Pack(d, root / "content", root / "out4");
    EXPECT_NE(a.passwords.at("pose_0001"), b.passwords.at("pose_0001"));
    EXPECT_NE(a.guid, b.guid);
    EXPECT_TRUE(fs::exists(root / "out3" / "resources" / "Tumbra" / "Encrypter" / "EncrypterKeyData.json"));
    EXPECT_TRUE(fs::exists(root / "out3" / "resources" / "Tumbra" / "Encrypter" / "PasswordMap.json"));
}

TEST(PackerPasswordTest, StoredStringsShiftForwardByTheGuidDigits) {
    // Each character moves forward by the hex digit at its position: A+0 is A, B+1 is C, C+2 is E
    // and D+3 is G.
    EXPECT_EQ(StorePassword("ABCD", "0123", "ABCDEFGHIJKLMNOP"), "ACEG");
    // P has index 15 and f is 15, so the sum 30 wraps at 16 to index 14, which is O.
    EXPECT_EQ(StorePassword("P", "f", "ABCDEFGHIJKLMNOP"), "O");  // wraps round the alphabet
    // Three characters need three GUID digits and only two are given.
    EXPECT_THROW(StorePassword("ABC", "01", "ABCDEFGHIJKLMNOP"), PackError);
}

TEST_F(PackerTest, ServerLayoutMirrorsTheCacheFilesPerPlatform) {
    auto j = nlohmann::json::parse(R"({"guid": "0123456789abcdef0123456789abcdef",
      "server": {"directory": "FIXEDDIR", "platforms": ["Android", "iOS"]},
      "packages": [{"name": "Pose", "serverSubdirectory": "season1", "labels": [{"label": "pose_0001",
        "files": [{"path": "a.txt", "type": "text", "source": "a.txt"}]}]}]})");
    const auto result = Pack(PackageDescription::FromJson(j), root / "content", root / "out");
    for (const char* platform : {"Android", "iOS"}) {
        for (const char* name : {"Pose", "pose_0001"}) {
            const fs::path served = root / "out" / "server" / "season1" / platform / "FIXEDDIR" /
                                    Tumbra::Encrypter::GetNameHashText(name);
            ASSERT_TRUE(fs::exists(served)) << served;
            // No passwords are given here, so the served copy is compared with the file of the
            // same run and not with a second pack.
            EXPECT_EQ(engine::crypto::Sha1FileHex(served), engine::crypto::Sha1FileHex(result.files.at(name)));
        }
    }
    // The directory has to be one plain folder name: a parent step, a nested path and an empty
    // name are each refused. Every round changes a fresh copy of the valid description, so only
    // the directory can be the cause.
    for (const char* bad : {"..", "a/b", ""}) {
        auto b = j;
        b["server"]["directory"] = bad;
        EXPECT_THROW(Pack(PackageDescription::FromJson(b), root / "content", root / "bad"), PackError) << bad;
    }
}
