/*
 * Checks how asset names turn into download URLs, save paths and package names, and how loading
 * progress turns into text. Bundle URLs depend on shared state: the platform and base address in
 * CommonDataProvider and the replaceable AssetBundleUrl::clock. The fixture fixes all three before
 * each test, so whole URLs can be compared, and resets them afterwards. Image URLs use only the
 * base address, with no hash or time.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoadingMessage.h"
#include "app/assets/FileSavePath.h"
#include "app/assets/GenerateAssetUrl.h"
#include "app/assets/GeneratePackageName.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/storage/DataFolders.h"

using namespace mirova;

namespace {

class AssetUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommonDataProvider::ResetInstanceForTests();
        SetPlatform(PlatformType::Android);
        SetBase("http://assets.example/root");
        // 2024-03-05 12:34:56 local time.
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 124 is 2024 and 2 is March.
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 12;
        t.tm_min = 34;
        t.tm_sec = 56;
        // Lets mktime work out whether daylight saving applies; a wrong fixed value could shift
        // the hour in the expected query.
        t.tm_isdst = -1;
        const auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
        // Captured by value, since the clock is called after SetUp has returned.
        AssetBundleUrl::clock = [when] { return when; };
    }
    void TearDown() override {
        // Without a replacement the real time is used again.
        AssetBundleUrl::clock = nullptr;
        CommonDataProvider::ResetInstanceForTests();
        engine::DataFolders::ResetOverrides();
    }
    static void SetPlatform(PlatformType p) {
        CommonDataProvider::Instance().MyPlatformType() = MyPlatformType(p);
    }
    static void SetBase(const std::string& base) {
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, "http://api.example/api", base, "http://form.example"));
    }
    // The directory between the platform name and the hashed asset name, the same for Android and
    // iOS.
    static const std::string kDir;
    static const std::string kQuery;
};

const std::string AssetUrlTest::kDir = "A3C5E7091B2D4F6E8A0C2E4F6B8D0A1C";
// "2024/03/05 12:34:56", percent-encoded.
const std::string AssetUrlTest::kQuery = "?t=2024%2F03%2F05%2012%3A34%3A56";

}  // namespace

TEST_F(AssetUrlTest, BundleAndManifestUrls) {
    EXPECT_EQ(Tumbra::Encrypter::GetNameHashText("abc"), "1099313834");
    EXPECT_EQ(AssetBundleUrl::Generate("abc"),
              "http://assets.example/root/Android/" + kDir + "/1099313834" + kQuery);
    // The extra directory goes in front of the platform directory, directly after the base.
    EXPECT_EQ(AssetBundleUrl::InstanceByAssetName("abc", std::string("x")).GetValue(),
              "http://assets.example/root/x/Android/" + kDir + "/1099313834" + kQuery);
    // An empty extra directory is no extra directory; a base ending in "/" gets no second one.
    EXPECT_EQ(AssetBundleUrl::InstanceByAssetName("abc", std::string("")).GetValue(),
              AssetBundleUrl::Generate("abc"));
    SetBase("http://assets.example/root/");
    EXPECT_EQ(AssetBundleUrl::Generate("abc"),
              "http://assets.example/root/Android/" + kDir + "/1099313834" + kQuery);
    SetPlatform(PlatformType::IPhonePlayer);
    // The slash already in "ev/" is not doubled.
    EXPECT_EQ(AssetBundleUrl::MakePlatformDirectory(std::string("ev/")), "ev/iOS/" + kDir);
    SetPlatform(PlatformType::PcAndOther);
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked too.
    try {
        AssetBundleUrl::Generate("abc");
        FAIL() << "no URL without a known platform";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid PlatformType");
    }
}

TEST_F(AssetUrlTest, NamesAreHashedAsWrittenAndNegativeHashesKeepTheirSign) {
    // Find a short name whose hash is negative.
    std::string negative;
    // Searching the 676 two-letter names avoids writing a hash value into the test; both loops
    // stop at the first hit.
    for (char c = 'a'; c <= 'z' && negative.empty(); ++c) {
        for (char d = 'a'; d <= 'z' && negative.empty(); ++d) {
            const std::string name{c, d};
            if (Tumbra::Encrypter::GetNameHash(name) < 0) negative = name;
        }
    }
    ASSERT_FALSE(negative.empty());
    const std::string text = Tumbra::Encrypter::GetNameHashText(negative);
    // The minus sign is part of the text and must appear unchanged in both the URL and the file
    // name, or the two would not match the hash.
    ASSERT_EQ(text.front(), '-');
    EXPECT_NE(AssetBundleUrl::Generate(negative).find("/" + kDir + "/" + text + "?t="), std::string::npos);

    engine::DataFolders::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                               "mirova_asset_url_test");
    EXPECT_EQ(FileSavePath::Generate(negative), (engine::DataFolders::PersistentDataPath() / text).string());
    // Case changes the hash, so the same name in another case would be saved as a different file.
    EXPECT_NE(FileSavePath::Generate("Pose"), FileSavePath::Generate("pose"));
    // An asset's own name must be lower case; package names ("Pose") are not asset names.
    auto mixed = Asset::InstanceByMinimum(2, "Pose_0001", "", "", std::nullopt, 1, 1, "", "", 0);
    // Only the functions taking an asset insist on lower case; the one taking a plain name has
    // just accepted "Pose".
    EXPECT_THROW(FileSavePath::InstanceByAsset(*mixed), std::invalid_argument);
    EXPECT_THROW(AssetBundleUrl::InstanceByAsset(*mixed), std::invalid_argument);
}

TEST_F(AssetUrlTest, TimeQueryIsTheLocalDateTimeUrlEncoded) {
    EXPECT_EQ("?t=" + AssetBundleUrl::TimeQueryValue(), kQuery);
    // With the real clock the value is unknown, so only its shape is checked: %2F is a slash, %20
    // a space and %3A a colon.
    AssetBundleUrl::clock = nullptr;
    EXPECT_TRUE(std::regex_match(AssetBundleUrl::TimeQueryValue(),
                                 std::regex(R"(\d{4}%2F\d{2}%2F\d{2}%20\d{2}%3A\d{2}%3A\d{2})")));
}

TEST_F(AssetUrlTest, ImageUrlsArePlainJoins) {
    SetBase("https://cdn.example/a");
    // The extension defaults to ".png". A given one replaces it and is appended as it stands, so
    // it must bring its own dot.
    const struct {
        std::string got, want;
    } cases[] = {
        {GenerateAssetUrl::GenerateUrl("x/y"), "https://cdn.example/a/x/y.png"},
        {GenerateAssetUrl::GenerateUrl("x/y", ".jpg"), "https://cdn.example/a/x/y.jpg"},
        {GenerateAssetUrl::GenerateEventUrl("e1"), "https://cdn.example/a/Event/e1.png"},
        {GenerateAssetUrl::GenerateEventUrl("e1", ".html"), "https://cdn.example/a/Event/e1.html"},
        {GenerateAssetUrl::GenerateThumbnailUrl("t1"), "https://cdn.example/a/Thumbnail/t1.png"},
        {GenerateAssetUrl::GenerateThumbnailUrl("t1", ""), "https://cdn.example/a/Thumbnail/t1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The lambda is needed because default arguments are not part of a function's type, so the
    // extension would otherwise have to be passed.
    GenerateAssetUrl::GenerateImageUrl builder = [](const std::string& p) {
        return GenerateAssetUrl::GenerateThumbnailUrl(p);
    };
    EXPECT_EQ(builder("t2"), "https://cdn.example/a/Thumbnail/t2.png");
}

// Kind 3, motion, is packaged as "Emotion". Facial (7) and undefined kinds have no package and
// raise no error.
TEST(GeneratePackageNameTest, PackageOfEachKind) {
    const std::pair<int, const char*> cases[] = {{1, "Model"},   {2, "Pose"},       {3, "Emotion"},
                                                 {4, "Special"}, {5, "BackGround"}, {6, "Thumbnail"},
                                                 {7, ""},        {0, ""},           {42, ""}};
    for (const auto& [kind, name] : cases) {
        EXPECT_EQ(GeneratePackageName::GenerateByAssetType(AssetType(kind)), name) << kind;
    }
}

// The finished flag wins over the progress, so 0.3 with true reads as complete while GetProgress
// still returns 0.3. Unfinished progress of 0 gives the checking text rather than 0.00%, and other
// values are rounded to two decimals: 0.12345 becomes 12.35%.
TEST(AssetLoadingMessageTest, Texts) {
    EXPECT_EQ(AssetLoadingMessage(0.0f, false).GetLoadingMessage(), "ダウンロードファイルチェック中");
    EXPECT_EQ(AssetLoadingMessage(0.5f, false).GetLoadingMessage(), "ダウンロード中(50.00%)");
    EXPECT_EQ(AssetLoadingMessage(0.12345f, false).GetLoadingMessage(), "ダウンロード中(12.35%)");
    EXPECT_EQ(AssetLoadingMessage(0.0f, true).GetLoadingMessage(), "ダウンロード完了");
    EXPECT_EQ(AssetLoadingMessage(0.3f, true).GetLoadingMessage(), "ダウンロード完了");
    EXPECT_FLOAT_EQ(AssetLoadingMessage(0.3f, true).GetProgress(), 0.3f);
}
