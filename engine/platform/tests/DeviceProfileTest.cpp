/*
 * Checks how a device profile is put together from its three sources: the desktop locale, a JSON
 * settings file and the command line. Each source is laid over a base profile and changes just
 * what it names, and the result must still describe a possible device, or the load fails with a
 * reason. The tests pass Base() explicitly so that the machine they run on does not matter. The
 * launch option tests at the end build on the same rules, with options placed above the file.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/tests/PlatformTestSupport.h"

namespace engine {
namespace {

using platformtest::ScopedEnv;
using platformtest::TempDir;
using platformtest::WriteText;

const std::string kData = MIROVA_TEST_DATA_DIR;

DeviceProfile Base() {
    DeviceProfile p;  // the plain defaults, whatever the test machine's locale
    return p;
}

TEST(DeviceProfileTest, DesktopDefaultIsOtherWithTheLocaleLanguage) {
    struct Case {
        std::optional<std::string> lcAll, lang;
        const char* language;
        const char* culture;
    };
    // The encoding and modifier are cut off and '_' becomes '-': "de_AT.UTF-8@euro" gives "de-AT"
    // and the language "de". A bare "fr" stays a culture without a region. "C", "POSIX", an
    // unreadable value and no value at all fall back to en-US.
    const Case cases[] = {
        {std::nullopt, "ja_JP.UTF-8", "ja", "ja-JP"},
        {"de_AT.UTF-8@euro", "ja_JP.UTF-8", "de", "de-AT"},  // LC_ALL wins
        {std::nullopt, "C.UTF-8", "en", "en-US"},
        {std::nullopt, "POSIX", "en", "en-US"},
        {std::nullopt, "fr", "fr", "fr"},
        {std::nullopt, "garbage_!!", "en", "en-US"},
        {std::nullopt, std::nullopt, "en", "en-US"},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll);
        // Cleared so that a value set on the test machine cannot decide the language. The three
        // overrides are undone at the end of each pass.
        ScopedEnv messages("LC_MESSAGES", std::nullopt);
        ScopedEnv lang("LANG", c.lang);
        DeviceProfile p = DeviceProfile::DesktopDefault();
        EXPECT_EQ(p.platform, PlatformKind::Other);
        EXPECT_EQ(p.androidSdkLevel, 0);
        EXPECT_EQ(p.language, c.language) << c.lang.value_or("-");
        EXPECT_EQ(p.cultureName, c.culture) << c.lang.value_or("-");
        // Validate returns the reason a profile is wrong, so nullopt means it is consistent,
        // fallback cases included.
        EXPECT_EQ(p.Validate(), std::nullopt);
    }
}

TEST(DeviceProfileTest, ReadsASettingsFile) {
    std::string error;
    auto p = DeviceProfile::Load(kData + "/android13.json", Base(), &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->platform, PlatformKind::Android);
    EXPECT_EQ(p->androidSdkLevel, 33);
    EXPECT_EQ(p->appVersion, "2.4.1");
    EXPECT_EQ(p->language, "ja");
    EXPECT_EQ(p->cultureName, "ja-JP");
    EXPECT_EQ(p->screen, (ScreenSize{1080, 2400}));
    // The area starts 96 down and is 2208 high, so it ends at 2304, inside the 2400 of the screen.
    EXPECT_EQ(p->safeArea, (SafeArea{0, 96, 1080, 2208}));
    EXPECT_EQ(p->AnswerFor("android.permission.CAMERA"), PermissionAnswer::Granted);
    // The short name and the full Android name lead to the same answer.
    EXPECT_EQ(p->AnswerFor("camera"), PermissionAnswer::Granted);
    EXPECT_EQ(p->AnswerFor("android.permission.POST_NOTIFICATIONS"), PermissionAnswer::Ask);
    // A permission that the file does not name gets the profile's default answer.
    EXPECT_EQ(p->AnswerFor("android.permission.RECORD_AUDIO"), p->defaultPermissionAnswer);
}

TEST(DeviceProfileTest, AFileLeavesWhatItDoesNotNameAsTheBaseHasIt) {
    DeviceProfile base = Base();
    base.appVersion = "9.9.9";
    base.packageId = "org.example.base";
    // The JSON names the platform and the screen, so the version and the package id must come
    // through from the base.
    auto p =
        DeviceProfile::FromJson(R"({"platform": "android", "screen": {"width": 720, "height": 1280}})", base);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->appVersion, "9.9.9");
    EXPECT_EQ(p->packageId, "org.example.base");
    EXPECT_EQ(p->androidSdkLevel, 34);                    // Android without a level gets a current one
    EXPECT_EQ(p->safeArea, (SafeArea{0, 0, 720, 1280}));  // a new screen without a safe area: all of it
}

TEST(DeviceProfileTest, RefusesFilesThatDoNotDescribeADevice) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a part of the expected message, so a case cannot pass by failing for
    // something else. An unknown field is an error, which catches misspelt names such as
    // "platfrom". The first safe area fails because 10 + 100 = 110 goes past the width of 100. A
    // culture must belong to its language, and a package id needs at least two parts, none of them
    // empty.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[1]", "must be a JSON object"},
        {R"({"platfrom": "ios"})", "unknown field \"platfrom\""},
        {R"({"platform": "windows"})", "\"platform\""},
        {R"({"android_sdk": "33"})", "\"android_sdk\" must be an integer"},
        {R"({"platform": "android", "android_sdk": 0})", "SDK level"},
        {R"({"screen": {"width": 100}})", "screen.height\" is missing"},
        {R"({"screen": {"width": 100, "height": 100, "depth": 3}})", "unknown field \"screen.depth\""},
        {R"({"screen": {"width": 100, "height": 100}, "safe_area": {"x": 10, "y": 0, "width": 100, "height": 100}})",
         "safe area"},
        {R"({"safe_area": {"x": -1, "y": 0, "width": 10, "height": 10}})", "safe area"},
        {R"({"language": "ja", "culture_name": "en-US"})", "culture"},
        {R"({"language": "j"})", "language"},
        {R"({"package_id": "nodots"})", "package id"},
        {R"({"package_id": "org..x"})", "package id"},
        {R"({"app_version": "1 0"})", "version"},
        {R"({"permissions": {"camera": "maybe"}})", "granted, ask, denied, never"},
        {R"({"permissions": {"bad name": "granted"}})", "not a permission name"},
        {R"({"permissions": ["camera"]})", "must be an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DeviceProfile::FromJson(c.json, Base(), &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(DeviceProfileTest, MissingAndOversizedFilesAreReported) {
    TempDir tmp;
    std::string error;
    EXPECT_FALSE(DeviceProfile::Load((tmp / "none.json").string(), Base(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // The version alone is 70 * 1024 = 71680 bytes, above the 65536 of 64 KiB. The text is
    // well-formed JSON, so the size is what gets it refused.
    WriteText(tmp / "big.json", "{\"app_version\": \"" + std::string(70 * 1024, '1') + "\"}");
    EXPECT_FALSE(DeviceProfile::Load((tmp / "big.json").string(), Base(), &error));
    EXPECT_NE(error.find("64 KiB"), std::string::npos);
}

TEST(DeviceProfileTest, WritesWhatItReads) {
    auto p = DeviceProfile::Load(kData + "/iphone.json", Base());
    ASSERT_TRUE(p);
    // Changed after loading so that the round trip also covers a default answer set in code.
    p->defaultPermissionAnswer = PermissionAnswer::DeniedDontAskAgain;
    // Read over a plain profile and not over *p: a field that ToJson left out would come back as
    // the default and could break the comparison below.
    auto again = DeviceProfile::FromJson(p->ToJson(), DeviceProfile{});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *p);
}

TEST(DeviceProfileTest, ScopedProfileIsPutBack) {
    DeviceProfile before = DeviceProfile::Current();
    {
        DeviceProfile android = Base();
        android.platform = PlatformKind::Android;
        android.androidSdkLevel = 33;
        ScopedDeviceProfile scope(android);
        EXPECT_EQ(DeviceProfile::Current().platform, PlatformKind::Android);
        // Changes the profile that the scope installed. The scope puts back the whole earlier
        // profile, so this edit goes away with it.
        DeviceProfile::UpdateCurrent([](DeviceProfile& p) { p.androidSdkLevel = 32; });
        EXPECT_EQ(DeviceProfile::Current().androidSdkLevel, 32);
    }
    EXPECT_EQ(DeviceProfile::Current(), before);
}

TEST(LaunchOptionsTest, OptionsBuildTheProfile) {
    // Mixes the two forms, "--name value" and "--name=value". In the second --permission the first
    // '=' ends the option name and the next one separates the permission from its answer.
    auto o =
        LaunchOptions::Parse({"--platform", "ios", "--language=ja", "--culture", "ja-JP", "--screen",
                              "1170x2532", "--safe-area", "0,102,1170,2328", "--permission", "camera=denied",
                              "--permission=android.permission.POST_NOTIFICATIONS=never", "--app-version",
                              "3.0.0", "--package-id", "org.example.app"},
                             Base());
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list of errors.
    ASSERT_TRUE(o.Ok()) << o.errors.front();
    EXPECT_EQ(o.profile.platform, PlatformKind::IOS);
    EXPECT_EQ(o.profile.androidSdkLevel, 0);
    EXPECT_EQ(o.profile.language, "ja");
    EXPECT_EQ(o.profile.cultureName, "ja-JP");
    EXPECT_EQ(o.profile.screen, (ScreenSize{1170, 2532}));
    EXPECT_EQ(o.profile.safeArea, (SafeArea{0, 102, 1170, 2328}));
    EXPECT_EQ(o.profile.AnswerFor("camera"), PermissionAnswer::Denied);
    // Set under the full Android name and read under the short one, on an iOS profile: both names
    // share one answer.
    EXPECT_EQ(o.profile.AnswerFor("notifications"), PermissionAnswer::DeniedDontAskAgain);
    EXPECT_EQ(o.profile.appVersion, "3.0.0");
    EXPECT_EQ(o.profile.packageId, "org.example.app");
    EXPECT_FALSE(o.deepLink);
    EXPECT_FALSE(o.development);
}

TEST(LaunchOptionsTest, OptionsOverrideTheSettingsFileWhereverItStands) {
    // The options stand on both sides of --device-profile, and both sides win, so the file has to
    // be applied before any option whatever the order.
    auto o = LaunchOptions::Parse({"--android-sdk", "32", "--permission", "camera=ask", "--device-profile",
                                   kData + "/android13.json", "--language", "en"},
                                  Base());
    ASSERT_TRUE(o.Ok()) << o.errors.front();
    EXPECT_EQ(o.profile.platform, PlatformKind::Android);  // from the file
    EXPECT_EQ(o.profile.androidSdkLevel, 32);              // the option, though it came first
    EXPECT_EQ(o.profile.AnswerFor("camera"), PermissionAnswer::Ask);
    EXPECT_EQ(o.profile.AnswerFor("notifications"), PermissionAnswer::Ask);  // from the file
    EXPECT_EQ(o.profile.language, "en");
    // The file's culture is ja-JP, which would not fit "en". Setting the language alone therefore
    // replaces the culture too.
    EXPECT_EQ(o.profile.cultureName, "en");  // a language alone has a neutral culture
}

TEST(LaunchOptionsTest, KeepsOtherArgumentsAndTheLaunchLink) {
    auto o = LaunchOptions::Parse({"--headless", "--deeplink", "mirova://h/v1/auth/callback?code=1",
                                   "--development", "scene.json", "--frames=10"},
                                  Base());
    ASSERT_TRUE(o.Ok());
    EXPECT_EQ(o.deepLink, "mirova://h/v1/auth/callback?code=1");
    EXPECT_TRUE(o.development);
    // Arguments the parser does not know are not errors. They are kept whole and in order,
    // "--frames=10" with its value, for other code to read.
    EXPECT_EQ(o.unrecognized, (std::vector<std::string>{"--headless", "scene.json", "--frames=10"}));
}

TEST(LaunchOptionsTest, ReportsEveryBadOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Some cases fail on their form and others on their meaning: "1080" is not a size at all,
    // while "1080x-5" reads as one and fails for its negative height. The safe area 101 wide does
    // not fit the screen of 100. Giving --device-profile twice is an error even with the same
    // file.
    const Case cases[] = {
        {{"--platform", "windows"}, "--platform must be"},
        {{"--android-sdk", "thirty"}, "--android-sdk must be a number"},
        {{"--platform", "android", "--android-sdk", "0"}, "SDK level"},
        {{"--screen", "1080"}, "--screen must be WIDTHxHEIGHT"},
        {{"--screen", "1080x-5"}, "screen size"},
        {{"--safe-area", "0,0,10"}, "--safe-area must be"},
        {{"--screen", "100x100", "--safe-area", "0,0,101,100"}, "safe area"},
        {{"--permission", "camera"}, "--permission must be"},
        {{"--permission", "camera=maybe"}, "--permission must be"},
        {{"--permission", "bad name=granted"}, "--permission must be"},
        {{"--default-permission", "sometimes"}, "--default-permission"},
        {{"--language", "ja", "--culture", "en-US"}, "culture"},
        {{"--device-profile", "/no/such/profile.json"}, "cannot open"},
        {{"--device-profile", kData + "/iphone.json", "--device-profile", kData + "/iphone.json"},
         "more than once"},
        {{"--deeplink", "a", "--deeplink", "b"}, "--deeplink given more than once"},
        {{"--screen"}, "--screen needs a value"},
    };
    for (const auto& c : cases) {
        auto o = LaunchOptions::Parse(c.args, Base());
        ASSERT_FALSE(o.Ok()) << c.args.front();
        bool found = false;
        // One bad option may lead to several errors, so it is enough that one of them holds the
        // expected text.
        for (const auto& e : o.errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.args.front() << ": " << o.errors.front();
    }
}

TEST(LaunchOptionsTest, ArgvFormSkipsTheProgramName) {
    // Five entries, the program name included. If it were not skipped, it would turn up in
    // `unrecognized`, which is checked to be empty.
    const char* argv[] = {"mirova", "--platform", "android", "--android-sdk", "33"};
    auto o = LaunchOptions::Parse(5, argv, Base());
    ASSERT_TRUE(o.Ok());
    EXPECT_EQ(o.profile.platform, PlatformKind::Android);
    EXPECT_EQ(o.profile.androidSdkLevel, 33);
    EXPECT_TRUE(o.unrecognized.empty());
}

}  // namespace
}  // namespace engine
