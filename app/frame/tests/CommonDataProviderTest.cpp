/*
 * Checks the process-wide data hub, the provisioning and platform values built around it, and the
 * configuration that depends on the build's flavour. The hub is one shared instance, so a change
 * made through one reference is seen through the next, and the fixture resets it before and after
 * each test. Its slots notify subscribers when they are set. The configuration tests use a
 * separate fixture without an app of its own, because the build flavour has to be chosen before
 * the app starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "PrefsTestFixture.h"
#include "app/frame/ApplicationConfigs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/DebugChecker.h"
#include "app/frame/MyPlatformType.h"
#include "app/frame/PlayerInformation.h"
#include "app/frame/PlayerPreference.h"
#include "app/frame/Provisioning.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;

namespace {

// Surrounds each test with a hub reset, since the hub would otherwise carry its values and
// subscriptions into the next test.
class CommonDataProviderTest : public PrefsTestFixture {
protected:
    void SetUp() override {
        PrefsTestFixture::SetUp();
        CommonDataProvider::ResetInstanceForTests();
    }
    void TearDown() override {
        CommonDataProvider::ResetInstanceForTests();
        // Some tests switch the build flavour; resetting it here also covers a test that stops at
        // a failed assertion.
        engine::BuildInfo::ResetDevelopmentBuild();
        PrefsTestFixture::TearDown();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the engine is running
    // during both hub resets.
    engine::testing::HeadlessApp app;
};

TEST_F(CommonDataProviderTest, OneInstanceStartingOnlineWithAnEmptyQueue) {
    auto& a = CommonDataProvider::Instance();
    auto& b = CommonDataProvider::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_FALSE(a.NetworkTypeData().IsOffline());
    // Taking from an empty queue gives a message with the code EmptyError, so callers needn't
    // check for emptiness first.
    EXPECT_EQ(a.ErrorMessageQueue().DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::EmptyError);
    EXPECT_FALSE(a.Provisioning().has_value());
    EXPECT_EQ(a.DisplayCharacterAssets(), nullptr);
    EXPECT_EQ(a.CurrentBackgroundAsset(), nullptr);
    EXPECT_NE(a.ApplicationConfigs(), nullptr);

    // Changed through one reference and read through a new Instance call, which shows that the
    // state is shared and not copied.
    a.NetworkTypeData().SwitchToOffline();
    EXPECT_TRUE(CommonDataProvider::Instance().NetworkTypeData().IsOffline());
}

TEST_F(CommonDataProviderTest, EachProvisioningSetIsAnnouncedAfterTheFieldHoldsIt) {
    auto& hub = CommonDataProvider::Instance();
    std::vector<std::string> seen;
    std::vector<std::string> heldDuringCallback;
    // The callback reads the hub while the announcement is running. Had the hub announced before
    // storing, the first entry would be "none" and the second would still hold the first URL.
    hub.OnProvisioningComplete().Subscribe([&](const Provisioning& p) {
        seen.push_back(p.ApiUrl());
        heldDuringCallback.push_back(hub.Provisioning() ? hub.Provisioning()->ApiUrl() : "none");
    });
    hub.SetProvisioning(
        Provisioning::InstanceByResponseContentGetProvisioningUrl({0, "http://a", "http://assets", ""}));
    hub.SetProvisioning(Provisioning::InstanceByResponseContentGetProvisioningUrl({3, "http://b/", "", ""}));
    EXPECT_EQ(seen, (std::vector<std::string>{"http://a/api", "http://b//api"}));
    EXPECT_EQ(heldDuringCallback, seen);
    // The second record replaces the first, and its type number 3 is Production.
    EXPECT_EQ(hub.Provisioning()->GetProvisioningType(), ProvisioningType::Production);
}

TEST_F(CommonDataProviderTest, ProvisioningTypeIsTakenWithoutARangeCheck) {
    auto p = Provisioning::InstanceByResponseContentGetProvisioningUrl(
        {7, "https://api.example", "https://cdn", "https://form"});
    // The number 7 is kept as it came, so code that switches on the type must be ready for values
    // without a name.
    EXPECT_EQ(static_cast<int>(p.GetProvisioningType()), 7);
    EXPECT_EQ(p.ApiUrl(), "https://api.example/api");
    EXPECT_EQ(p.AssetBundleUrl(), "https://cdn");
    EXPECT_EQ(p.FormUrl(), "https://form");
}

TEST_F(CommonDataProviderTest, ObservableSlotsNotifyOnEverySet) {
    auto& hub = CommonDataProvider::Instance();
    int notified = 0;
    hub.CurrentBackGroundAssetReactiveProperty.Subscribe([&](const std::shared_ptr<Asset>&) { ++notified; });
    EXPECT_EQ(notified, 1);  // the current (empty) value at once
    hub.SetCurrentBackgroundAsset(nullptr);
    hub.SetCurrentBackgroundAsset(nullptr);
    // One call on subscribing plus two sets make three. Both sets store the null that was already
    // there, so equal values are not filtered out.
    EXPECT_EQ(notified, 3);
}

TEST_F(CommonDataProviderTest, SceneObjectSlotsReadEmptyOnceTheObjectIsGone) {
    auto& hub = CommonDataProvider::Instance();
    auto* go = engine::GameObject::Create("Holder");
    hub.CurrentCameraCanvas.Set(go);  // any engine object; the interface does not match
    // GetObject returns the stored engine object, whatever it implements. Get returns the
    // requested interface, and null when the object doesn't offer it.
    EXPECT_EQ(hub.CurrentCameraCanvas.GetObject(), go);
    EXPECT_EQ(hub.CurrentCameraCanvas.Get(), nullptr);
    // Destroyed at once, not at the end of a frame, so the next line can check the slot without
    // stepping the app.
    engine::DestroyImmediate(go);
    EXPECT_EQ(hub.CurrentCameraCanvas.GetObject(), nullptr);
    // A slot that was never set tests as false, like one whose object is gone.
    EXPECT_FALSE(hub.MainCamera);
}

// There are just two results: iOS gives 1, and every other kind in the table gives 2. A desktop
// therefore counts as Android, and IsPcAndOther is false even for it.
TEST_F(CommonDataProviderTest, PlatformTypeFollowsTheDeviceProfile) {
    struct Case {
        engine::PlatformKind kind;
        int number;
        bool iphone;
        bool android;
    };
    for (const Case& c : {Case{engine::PlatformKind::IOS, 1, true, false},
                          Case{engine::PlatformKind::Android, 2, false, true},
                          Case{engine::PlatformKind::Other, 2, false, true}}) {
        auto profile = engine::DeviceProfile::DesktopDefault();
        profile.platform = c.kind;
        if (c.kind == engine::PlatformKind::Android) profile.androidSdkLevel = 33;
        engine::ScopedDeviceProfile scoped(profile);
        MyPlatformType type;
        EXPECT_EQ(type.ToInt(), c.number);
        EXPECT_EQ(type.IsIphone(), c.iphone);
        EXPECT_EQ(type.IsAndroid(), c.android);
        EXPECT_FALSE(type.IsPcAndOther());
    }
}

// Each case runs its own app, so the settings are read again for its flavour.
class ApplicationConfigsTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::BuildInfo::ResetDevelopmentBuild();
        ::unsetenv("MIROVA_SANDBOX_URL");
    }
};

TEST_F(ApplicationConfigsTest, ConfigurationComesFromTheContentForTheBuildsFlavourOnly) {
    ::setenv("MIROVA_SANDBOX_URL", "http://127.0.0.1:45678/", 1);
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        // Set before the app is created, because the flavour decides which settings are read.
        engine::BuildInfo::SetDevelopmentBuild(development);
        ASSERT_EQ(DebugChecker::IsDevelop(), development);
        // A new app for each pass; reusing the first one would leave the development values in
        // place for the production pass.
        engine::testing::HeadlessApp fresh;
        auto* configs = ApplicationConfigs::Instance();
        ASSERT_NE(configs, nullptr);
        EXPECT_EQ(configs->termsOfUseVersion, 1);
        EXPECT_FALSE(configs->applicationVersion.empty());
        // The sandbox address was set with a slash at its end. It is dropped here, and the storage
        // URL then gets a single slash before "storage".
        EXPECT_EQ(configs->GetMyApplicationProvisioningUrl(), "http://127.0.0.1:45678");
        EXPECT_EQ(configs->GetMyApplicationProvisioningStorageUrl(), "http://127.0.0.1:45678/storage/");
        EXPECT_EQ(configs->GetMyApplicationProvisioningKey(), development ? "develop" : "production");
        // The other flavour's values are not in this build.
        EXPECT_TRUE(development ? configs->provisioningKeyForProduction.empty()
                                : configs->provisioningKeyForDevelop.empty());
        // A second call returns the same object, so a pointer to the configuration can be compared
        // within one app.
        EXPECT_EQ(ApplicationConfigs::Instance(), configs);
    }
}

TEST_F(ApplicationConfigsTest, MissingSettingsGiveNoConfiguration) {
    // A content root without the settings files: the caller gets null, and the log names the path
    // that was looked for.
    engine::testing::HeadlessApp app(1.0 / 60.0, std::string(MIROVA_TEST_DATA_DIR) + "/no-content");
    EXPECT_EQ(ApplicationConfigs::Instance(), nullptr);
    EXPECT_TRUE(app.Logs().Contains("Config/ApplicationConfig"));
}

TEST_F(ApplicationConfigsTest, TheBuildsFlavourPicksItsKeyEvenWhenBothAreSet) {
    ApplicationConfigs configs;
    // Fills the development fields from the flavour settings. The placeholder {sandbox} is
    // replaced by the last argument, so "dev-{sandbox}" becomes "dev-X".
    ApplicationConfigs::ReadSettings(configs, {{"applicationVersion", "2.3.4"}},
                                     {{"provisioningKey", "dev-{sandbox}"}, {"provisioningStorageUrl", "s"}},
                                     true, "X");
    // Reads into the same object with the flag off, which fills the production key and leaves the
    // development key alone. The shared terms version is now 3.
    ApplicationConfigs::ReadSettings(configs, {{"applicationVersion", "2.3.4"}, {"termsOfUseVersion", 3}},
                                     {{"provisioningKey", "prod"}}, false, "X");
    EXPECT_EQ(configs.termsOfUseVersion, 3);
    // The getters look at the build flavour when they are called, so one object answers "dev-X"
    // first and "prod" after the switch below.
    engine::BuildInfo::SetDevelopmentBuild(true);
    EXPECT_EQ(configs.GetMyApplicationProvisioningKey(), "dev-X");
    EXPECT_EQ(configs.GetMyApplicationProvisioningStorageUrl(), "s");
    engine::BuildInfo::SetDevelopmentBuild(false);
    EXPECT_EQ(configs.GetMyApplicationProvisioningKey(), "prod");
}

TEST_F(CommonDataProviderTest, PlayerInformationTakesTheConfiguredAndInstalledVersions) {
    auto profile = engine::DeviceProfile::DesktopDefault();
    // The installed version comes from the device profile and the configured one from
    // ApplicationConfigs. They differ here so that a mix-up of the two would show.
    profile.appVersion = "3.1.4";
    engine::ScopedDeviceProfile scoped(profile);
    // Stored before the player information is built, which takes the id from the preferences.
    engine::Preferences::SetString("PlayerPreference-PlayerIdInPrefs", "player-9");
    ApplicationConfigs configs;
    configs.applicationVersion = "1.2.0";
    PlayerPreference player;
    auto info = PlayerInformation::Instance(configs, player);
    EXPECT_EQ(info.GetApplicationVersion(), "1.2.0");
    EXPECT_EQ(info.GetApplicationVersionForView(), "3.1.4");
    EXPECT_EQ(info.GetPlayerIdInPrefs(), "player-9");
}

}  // namespace
