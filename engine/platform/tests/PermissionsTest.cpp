/*
 * Checks permission requests, the dialogues they cause and the settings page against simulated
 * devices. A test builds a profile with Device, puts it in place for a scope with
 * ScopedDeviceProfile, and calls Ask, which requests a permission and steps frames until the
 * answer arrives. The profile's stored answer plays the user. Dialogue counts and settings page
 * requests are recorded outside the fixture, so they are reset between tests and, where counts are
 * compared, within them.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/SettingsPage.h"
#include "engine/tasks/Awaiters.h"
#include "engine/testing/HeadlessApp.h"

namespace engine {
namespace {

// The answers are keyed by short names such as "camera", not by the Android permission strings.
// The package id turns up again in the settings page address.
DeviceProfile Device(PlatformKind kind, int sdk, std::map<std::string, PermissionAnswer> answers) {
    DeviceProfile p;
    p.platform = kind;
    p.androidSdkLevel = sdk;
    p.packageId = "org.example.camera";
    p.permissions = std::move(answers);
    return p;
}

class PermissionsTest : public ::testing::Test {
protected:
    // Both records are static and would otherwise carry counts over from an earlier test.
    void SetUp() override {
        Permissions::ResetDialogueRecord();
        SettingsPage::ResetRecord();
    }
    void TearDown() override { SettingsPage::ResetRecord(); }

    // Requests and steps frames until the answer has come.
    std::optional<PermissionResult> Ask(const char* permission) {
        // Stays empty if no answer comes within the limit given to RunUntil. An empty optional
        // equals no result, so the caller's comparison then fails instead of the test hanging.
        std::optional<PermissionResult> result;
        Permissions::Request(permission, [&](PermissionResult r) { result = r; });
        app_.RunUntil([&] { return result.has_value(); }, 5);
        return result;
    }

    testing::HeadlessApp app_;
};

TEST_F(PermissionsTest, EachPlatformAnswersAsItsProfileSays) {
    using A = PermissionAnswer;
    using R = PermissionResult;
    constexpr auto Android = PlatformKind::Android;
    constexpr auto IOS = PlatformKind::IOS;
    constexpr auto Other = PlatformKind::Other;
    const char* notify = AndroidPermission::PostNotifications;
    const char* camera = AndroidPermission::Camera;
    // One row of the table: grantedBefore and grantedAfter are what IsGranted says around a single
    // request, and dialogues is how many dialogues that one request showed.
    struct Case {
        const char* what;
        PlatformKind kind;
        int sdk;
        const char* permission;
        A answer;
        bool grantedBefore;
        R result;
        bool grantedAfter;
        int dialogues;
    };
    // A::Ask stands for a user who is asked and agrees, so it ends as Granted after one dialogue.
    // A permanent refusal shows no dialogue on either platform, but is reported as
    // DeniedDontAskAgain on Android and as plain Denied on iOS.
    const Case cases[] = {
        {"Android 13, notifications, user allows", Android, 33, notify, A::Ask, false, R::Granted, true, 1},
        {"Android 13, notifications, user denies", Android, 33, notify, A::Denied, false, R::Denied, false,
         1},
        {"Android 13, notifications, don't ask again", Android, 33, notify, A::DeniedDontAskAgain, false,
         R::DeniedDontAskAgain, false, 0},
        {"Android 13, notifications, already granted", Android, 33, notify, A::Granted, true, R::Granted,
         true, 0},
        // The notification permission does not exist before 13: never granted, never asked.
        {"Android 12, notifications", Android, 32, notify, A::Granted, false, R::Denied, false, 0},
        {"Android 13, camera, user denies", Android, 33, camera, A::Denied, false, R::Denied, false, 1},
        {"Android 5, camera granted at install", Android, 22, camera, A::Denied, true, R::Granted, true, 0},
        {"iOS, camera, user allows", IOS, 0, "camera", A::Ask, false, R::Granted, true, 1},
        {"iOS, camera, user refuses", IOS, 0, "camera", A::Denied, false, R::Denied, false, 1},
        {"iOS, camera, refused before", IOS, 0, "camera", A::DeniedDontAskAgain, false, R::Denied, false, 0},
        {"desktop, no runtime permissions", Other, 0, camera, A::Denied, true, R::Granted, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // PermissionKey turns the name used in the request into the key of the profile, so Android
        // and iOS rows can share one table.
        ScopedDeviceProfile device(Device(c.kind, c.sdk, {{PermissionKey(c.permission), c.answer}}));
        // Several rows use the camera; without a reset for each row their dialogues would add up
        // and the expected 0 or 1 would not hold.
        Permissions::ResetDialogueRecord();
        EXPECT_EQ(Permissions::IsGranted(c.permission), c.grantedBefore);
        EXPECT_EQ(Ask(c.permission), c.result);
        EXPECT_EQ(Permissions::IsGranted(c.permission), c.grantedAfter);
        EXPECT_EQ(Permissions::DialoguesShown(c.permission), c.dialogues);
    }
}

TEST_F(PermissionsTest, TheRuntimeModelDependsOnThePlatform) {
    {
        ScopedDeviceProfile device(Device(PlatformKind::Other, 0, {}));
        EXPECT_FALSE(Permissions::HasRuntimePermissionModel());
    }
    {
        // Levels 22 and 23 are the two sides of the boundary: permissions are settled at install
        // up to 22 and asked for at run time from 23.
        ScopedDeviceProfile device(Device(PlatformKind::Android, 22, {}));
        EXPECT_FALSE(Permissions::HasRuntimePermissionModel());
    }
    {
        ScopedDeviceProfile device(Device(PlatformKind::Android, 23, {}));
        EXPECT_TRUE(Permissions::HasRuntimePermissionModel());
    }
    {
        ScopedDeviceProfile device(Device(PlatformKind::IOS, 0, {}));
        EXPECT_TRUE(Permissions::HasRuntimePermissionModel());
    }
}

TEST_F(PermissionsTest, AndroidAsksAgainAfterAPlainDenialButIOSDoesNot) {
    {
        ScopedDeviceProfile device(Device(PlatformKind::Android, 34, {{"camera", PermissionAnswer::Denied}}));
        EXPECT_EQ(Ask(AndroidPermission::Camera), PermissionResult::Denied);
        EXPECT_EQ(Ask(AndroidPermission::Camera), PermissionResult::Denied);
        // The requests used the Android name and the count is read by the short key, so both must
        // lead to the same record.
        EXPECT_EQ(Permissions::DialoguesShown("camera"), 2);
    }
    // Without this the iOS part would end at 3, the two Android dialogues plus its own one.
    Permissions::ResetDialogueRecord();
    {
        ScopedDeviceProfile device(Device(PlatformKind::IOS, 0, {{"camera", PermissionAnswer::Denied}}));
        EXPECT_EQ(Ask("camera"), PermissionResult::Denied);
        // The first refusal is final on iOS, so this request gets the same answer with no second
        // dialogue.
        EXPECT_EQ(Ask("camera"), PermissionResult::Denied);
        EXPECT_EQ(Permissions::DialoguesShown("camera"), 1);
    }
}

TEST_F(PermissionsTest, ReplacingTheProfileForgetsWhatTheUserGranted) {
    DeviceProfile fresh = Device(PlatformKind::Android, 33, {{"notifications", PermissionAnswer::Ask}});
    {
        ScopedDeviceProfile device(fresh);
        EXPECT_EQ(Ask(AndroidPermission::PostNotifications), PermissionResult::Granted);
        EXPECT_TRUE(Permissions::IsGranted(AndroidPermission::PostNotifications));
    }
    // The same starting profile is put in place again. The user's earlier consent must not survive
    // this, so the permission is back to not granted.
    ScopedDeviceProfile again(fresh);
    EXPECT_FALSE(Permissions::IsGranted(AndroidPermission::PostNotifications));
}

TEST_F(PermissionsTest, TheAnswerComesOnALaterFrameNeverInsideTheCall) {
    ScopedDeviceProfile device(Device(PlatformKind::Android, 33, {{"camera", PermissionAnswer::Ask}}));
    int calls = 0;
    Permissions::Request(AndroidPermission::Camera, [&](PermissionResult) { ++calls; });
    // Callers may rely on the callback not running inside Request. One frame later it has run
    // once, and three more frames do not repeat it.
    EXPECT_EQ(calls, 0);
    app_.StepFrames(1);
    EXPECT_EQ(calls, 1);
    app_.StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PermissionsTest, CameraAuthorizationCanBeAwaited) {
    ScopedDeviceProfile device(Device(PlatformKind::IOS, 0, {{"camera", PermissionAnswer::Ask}}));
    std::optional<bool> authorised;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // variable that lives until the wait below has finished.
    auto routine = [&]() -> Task<> {
        if (!Permissions::HasCameraAuthorization()) co_await Permissions::RequestCameraAuthorization();
        authorised = Permissions::HasCameraAuthorization();
    };
    routine().Forget();
    // The routine is suspended at the request, since the answer needs a frame that has not been
    // stepped yet.
    EXPECT_FALSE(authorised);
    EXPECT_TRUE(app_.RunUntil([&] { return authorised.has_value(); }, 5));
    EXPECT_EQ(authorised, true);
}

TEST_F(PermissionsTest, ANameThatIsNoPermissionIsRefusedAndReported) {
    ScopedDeviceProfile device(Device(PlatformKind::Android, 33, {}));
    EXPECT_FALSE(Permissions::IsGranted("android.permission.CAMERA; rm -rf"));
    EXPECT_EQ(Ask("android.permission.CAMERA; rm -rf"), PermissionResult::Denied);
    // One report comes from IsGranted and one from the request; the name is checked in both.
    EXPECT_EQ(app_.Logs().Count(LogLevel::Error, "not a permission name"), 2);
    EXPECT_EQ(Permissions::DialoguesShown(), 0);
}

TEST_F(PermissionsTest, TheSettingsPageIsRecordedForEachPlatform) {
    {
        ScopedDeviceProfile device(Device(PlatformKind::Android, 33, {}));
        SettingsPageRequest r = SettingsPage::OpenApplicationDetails();
        EXPECT_EQ(r.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
        // The part after the colon is the package id that Device puts into the profile.
        EXPECT_EQ(r.uri, "package:org.example.camera");
        EXPECT_EQ(r.category, "android.intent.category.DEFAULT");
        EXPECT_EQ(r.flags, 0x10000000);
    }
    {
        ScopedDeviceProfile device(Device(PlatformKind::IOS, 0, {}));
        EXPECT_EQ(SettingsPage::OpenApplicationDetails().uri, "app-settings:");
    }
    {
        ScopedDeviceProfile device(Device(PlatformKind::Other, 0, {}));
        SettingsPageRequest r = SettingsPage::OpenApplicationDetails();
        EXPECT_EQ(r.platform, PlatformKind::Other);
        // On a desktop there is no page to address, yet the request is still recorded and counted,
        // which makes the total below 3.
        EXPECT_TRUE(r.uri.empty());
        EXPECT_TRUE(r.action.empty());
    }
    EXPECT_EQ(SettingsPage::OpenCount(), 3);
    EXPECT_EQ(SettingsPage::LastRequest()->platform, PlatformKind::Other);
}

TEST_F(PermissionsTest, ComingBackFromTheSettingsPageWithThePermissionGranted) {
    // Refused for good: only the settings page can change it. The handler plays the user.
    ScopedDeviceProfile device(
        Device(PlatformKind::Android, 33, {{"camera", PermissionAnswer::DeniedDontAskAgain}}));
    // Set before the page is opened, because opening it is what calls the handler.
    SettingsPage::SetOpenedHandler([](const SettingsPageRequest&) {
        DeviceProfile::UpdateCurrent(
            [](DeviceProfile& p) { p.permissions["camera"] = PermissionAnswer::Granted; });
    });
    EXPECT_EQ(Ask(AndroidPermission::Camera), PermissionResult::DeniedDontAskAgain);
    SettingsPage::OpenApplicationDetails();
    // No frame is stepped in between: the handler has changed the profile by the time
    // OpenApplicationDetails returns, and IsGranted reads the current profile.
    EXPECT_TRUE(Permissions::IsGranted(AndroidPermission::Camera));
    EXPECT_EQ(Ask(AndroidPermission::Camera), PermissionResult::Granted);
}

}  // namespace
}  // namespace engine
