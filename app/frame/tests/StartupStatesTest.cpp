/*
 * Runs the start-up states in small graphs against a simulated device and checks when they move
 * on, when they hold the user in a dialogue, and what they ask of the platform. Profile describes
 * a device and engine::ScopedDeviceProfile puts it in force for a scope; the test then steps
 * frames until the state takes its link or the shared dialogue appears. Buttons are pushed as a
 * user would, and GrantInSettings plays the user who allows the permission on the settings page.
 * The last two tests cover scheduled notifications and the chain of states that leads to the title
 * scene.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/frame/ErrorStateSender.h"
#include "app/frame/LocalPushNotification.h"
#include "app/frame/RequestPermissionForCamera.h"
#include "app/frame/tests/FrameTestFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/NotificationPresenter.h"
#include "engine/platform/NotificationService.h"

using namespace mirova;
using engine::PermissionAnswer;
using engine::PlatformKind;
using nlohmann::json;

namespace {

// The SDK level counts for Android only; other platforms get 0 whatever is passed.
engine::DeviceProfile Profile(PlatformKind platform, int sdk,
                              std::map<std::string, PermissionAnswer> answers) {
    engine::DeviceProfile p = engine::DeviceProfile::DesktopDefault();
    p.platform = platform;
    p.androidSdkLevel = platform == PlatformKind::Android ? sdk : 0;
    // Drops the answers of the desktop default, so a permission that a test does not name has no
    // answer here instead of an inherited one.
    p.permissions.clear();
    for (auto& [name, answer] : answers) p.permissions[engine::PermissionKey(name)] = answer;
    return p;
}

// Nothing is granted when this is called. The permission changes only once the app opens the
// settings page, as when a user allows it there.
void GrantInSettings(const char* permission) {
    // The handler runs after this function has returned, so it keeps its own copy of the key.
    const std::string key = engine::PermissionKey(permission);
    engine::SettingsPage::SetOpenedHandler([key](const engine::SettingsPageRequest&) {
        engine::DeviceProfile::UpdateCurrent(
            [&](engine::DeviceProfile& p) { p.permissions[key] = PermissionAnswer::Granted; });
    });
}

class StartupStatesTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Placed before any state runs, so that states and test helpers use the same dialogue.
        Place("Common/UI/CommonDialogueCanvas");
        engine::NotificationService::Current().SetPresenter(
            std::make_unique<engine::LogNotificationPresenter>());
    }
    // The registered channel is the visible sign that a state went through with setting up
    // notifications.
    bool ChannelRegistered() {
        return engine::NotificationService::Current().GetChannel(LocalPushNotification::cannelId).has_value();
    }
};

// From SDK 33 on, Android has a permission for notifications, so only those profiles can show a
// dialogue. An answer of Ask stands for a dialogue that the user accepts, Denied for one the user
// refuses, and DeniedDontAskAgain for a refusal without any dialogue.
TEST_F(StartupStatesTest, NotificationPermissionByDeviceProfile) {
    struct Case {
        const char* name;
        engine::DeviceProfile profile;
        // Permission dialogues the platform is expected to show, and whether the app's channel
        // exists afterwards.
        int dialogues;
        bool channel;
    };
    // Refusals first: the app's channel, once registered, stays for the rest of the run.
    const Case cases[] = {
        {"Android 13 asks, the user refuses",
         Profile(PlatformKind::Android, 33, {{"notifications", PermissionAnswer::Denied}}), 1, false},
        {"Android 14, refused for good",
         Profile(PlatformKind::Android, 34, {{"notifications", PermissionAnswer::DeniedDontAskAgain}}), 0,
         false},
        {"Android 12 needs no permission",
         Profile(PlatformKind::Android, 32, {{"notifications", PermissionAnswer::Ask}}), 0, true},
        {"Android 13 asks, the user allows",
         Profile(PlatformKind::Android, 33, {{"notifications", PermissionAnswer::Ask}}), 1, true},
        {"Android 13, already allowed",
         Profile(PlatformKind::Android, 33, {{"notifications", PermissionAnswer::Granted}}), 0, true},
        {"iOS", Profile(PlatformKind::IOS, 0, {}), 0, true},
        {"desktop", Profile(PlatformKind::Other, 0, {}), 0, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedDeviceProfile device(c.profile);
        // The record adds up over the run, so it is cleared for each case to keep the expected
        // counts at 0 or 1.
        engine::Permissions::ResetDialogueRecord();
        auto& service = engine::NotificationService::Current();
        // A channel and a pending notification from an earlier start.
        service.RegisterChannel({"old", "old", "", engine::NotificationImportance::Default});
        // Due an hour from now, so it cannot fire during the test; if it is gone afterwards, the
        // state cancelled it.
        const int pending = service.SendNotification(
            {"old", "news", "", "", std::chrono::system_clock::now() + std::chrono::hours(1), 1}, "old");
        // Numbered names, "N0" to "N6", keep apart the machines that the cases leave behind.
        auto& m = Machine(OneState("RequestPermissionForNotification", {{"nextState", 2}}),
                          "N" + std::to_string(n++));
        // Holds for the refused cases as well: unlike the camera, notifications never keep the
        // user from going on.
        ASSERT_TRUE(RunTo(m, "Next", 10)) << m.Dump();
        EXPECT_EQ(engine::Permissions::DialoguesShown("notifications"), c.dialogues);
        EXPECT_EQ(ChannelRegistered(), c.channel);
        // Allowed notifications start clean; refused ones leave the schedule alone.
        EXPECT_EQ(service.CheckScheduledNotificationStatus(pending) == engine::NotificationStatus::Scheduled,
                  !c.channel);
        if (c.channel) {
            const auto channel = *service.GetChannel(LocalPushNotification::cannelId);
            EXPECT_EQ(channel.name, "ミロヴァ");
            EXPECT_EQ(channel.description, "ミロヴァに関する様々な情報をお届けします");
            EXPECT_EQ(channel.importance, engine::NotificationImportance::High);
        }
        // A refused case leaves its notification pending; it is removed so that the next case
        // starts with only its own.
        service.CancelAllScheduledNotifications();
    }
}

// After a plain refusal the platform can still be asked, so the dialogue offers a single button
// and no way to the settings page.
TEST_F(StartupStatesTest, AndroidCameraRefusedOnceShowsOneButtonThatAsksAgain) {
    engine::ScopedDeviceProfile device(
        Profile(PlatformKind::Android, 33, {{"camera", PermissionAnswer::Denied}}));
    auto& m = Machine(OneState("RequestPermissionForCamera", {{"nextState", 2}}));
    app.StepFrames(4);
    // The refusal keeps the machine in the state; its link is taken only once the permission is
    // there.
    EXPECT_EQ(m.CurrentStateName(), "Under");
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "エラー");
    EXPECT_EQ(DialogueText(), RequestPermissionForCamera::errroText);
    EXPECT_EQ(ButtonLabel(1), "戻る");
    EXPECT_EQ(ButtonLabel(2), "");
    // The first request came on entering the state and this push causes the second, which makes
    // the count of 2 below. It is refused again, so the dialogue returns.
    Push(1);
    app.StepFrames(4);
    EXPECT_EQ(engine::Permissions::DialoguesShown("camera"), 2) << "戻る asks the platform again";
    EXPECT_TRUE(DialogueShown());
    // From now on the simulated user accepts, so the next push leads out of the state.
    engine::DeviceProfile::UpdateCurrent(
        [](engine::DeviceProfile& p) { p.permissions["camera"] = PermissionAnswer::Ask; });
    Push(1);
    ASSERT_TRUE(RunTo(m, "Next", 10));
}

// After a refusal for good, asking again would show nothing, so the first button leads to the
// settings page instead. Both state classes do this, but they differ in their text and in how long
// they wait before checking again.
TEST_F(StartupStatesTest, AndroidCameraRefusedForGoodOpensTheSettingsPageAndChecksAgainLater) {
    struct Case {
        const char* cls;
        const char* text;
        int retryFrames;  // after the settings page, until the permission is checked again
    };
    const Case cases[] = {
        {"RequestPermissionForCamera", "写真を撮影するための権限が不足しています。", 60},
        {"RequestCameraPermissionForAndroid", "写真を保存するための権限が不足しています。", 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        engine::ScopedDeviceProfile device(
            Profile(PlatformKind::Android, 30, {{"camera", PermissionAnswer::DeniedDontAskAgain}}));
        // Clears the request of the previous case, which would otherwise satisfy the checks on
        // LastRequest below.
        engine::SettingsPage::ResetRecord();
        GrantInSettings("camera");
        auto& m = Machine(OneState(c.cls, {{"nextState", 2}}), "Camera" + std::to_string(n++));
        app.StepFrames(4);
        ASSERT_TRUE(DialogueShown());
        // rfind with position 0 matches only at the start, so the message must begin with the
        // given text and may go on after it.
        EXPECT_EQ(DialogueText().rfind(c.text, 0), 0u) << DialogueText();
        EXPECT_EQ(ButtonLabel(1), "設定を開く");
        EXPECT_EQ(ButtonLabel(2), "戻る");
        Push(1);
        // Read without stepping a frame: the page is requested within the push itself.
        const auto request = engine::SettingsPage::LastRequest();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->action, "android.settings.APPLICATION_DETAILS_SETTINGS");
        EXPECT_EQ(request->uri, "package:org.mirova.app");
        EXPECT_EQ(request->category, "android.intent.category.DEFAULT");
        EXPECT_EQ(request->flags, 0x10000000);
        // With a wait of 60, the state must still hold after 50 frames and must move on within the
        // next 20, so the check allows about ten frames on either side. A wait of 1 is too short
        // for such a check and is skipped.
        if (c.retryFrames > 1) {
            app.StepFrames(c.retryFrames - 10);
            EXPECT_EQ(m.CurrentStateName(), "Under") << "checked again only after the wait";
        }
        ASSERT_TRUE(RunTo(m, "Next", 20));
    }
}

// Unlike Android, a plain refusal already brings the settings button, because the platform will
// not show its dialogue a second time.
TEST_F(StartupStatesTest, IosCameraRefusedKeepsTheUserInTheDialogueAndOpensTheIosSettings) {
    engine::ScopedDeviceProfile device(Profile(PlatformKind::IOS, 0, {{"camera", PermissionAnswer::Denied}}));
    auto& m = Machine(OneState("RequestPermissionForCamera", {{"nextState", 2}}));
    app.StepFrames(5);
    EXPECT_EQ(engine::Permissions::DialoguesShown("camera"), 1);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(ButtonLabel(1), "設定を開く");
    EXPECT_EQ(ButtonLabel(2), "戻る");
    Push(2);  // 戻る: iOS asks only once, so the dialogue comes back
    app.StepFrames(5);
    EXPECT_EQ(m.CurrentStateName(), "Under");
    // Still 1, where the same button on Android raises the count to 2.
    EXPECT_EQ(engine::Permissions::DialoguesShown("camera"), 1);
    EXPECT_TRUE(DialogueShown());
    GrantInSettings("camera");
    Push(1);
    const auto request = engine::SettingsPage::LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->platform, PlatformKind::IOS);
    EXPECT_EQ(request->uri, "app-settings:") << "the iOS settings page, not Android's";
    // The action belongs to Android's request; on iOS the address alone names the page.
    EXPECT_TRUE(request->action.empty());
    // The permission is granted as soon as the page opens, but the state looks again only later,
    // so this allows 80 frames.
    ASSERT_TRUE(RunTo(m, "Next", 80));

    // The iOS-only variant moves on whatever the answer.
    engine::DeviceProfile::UpdateCurrent(
        [](engine::DeviceProfile& p) { p.permissions["camera"] = PermissionAnswer::Denied; });
    auto& ios = Machine(OneState("RequestCameraPermissionForIOS", {{"nextState", 2}}), "IosOnly");
    ASSERT_TRUE(RunTo(ios, "Next", 10));
}

TEST_F(StartupStatesTest, DesktopHasTheCameraAndMovesOn) {
    // The camera is marked as refused on purpose: on desktop the answer makes no difference and no
    // dialogue of either kind appears.
    engine::ScopedDeviceProfile device(
        Profile(PlatformKind::Other, 0, {{"camera", PermissionAnswer::Denied}}));
    auto& m = Machine(OneState("RequestPermissionForCamera", {{"nextState", 2}}));
    ASSERT_TRUE(RunTo(m, "Next", 5));
    EXPECT_EQ(engine::Permissions::DialoguesShown(), 0);
    EXPECT_FALSE(DialogueShown());
}

TEST_F(StartupStatesTest, ScheduledNotificationsCarryTheirFieldsAndAPastTimeIsHandedOver) {
    auto& service = engine::NotificationService::Current();
    // With no channel registered, the call returns -1 in place of a notification id and logs the
    // reason.
    EXPECT_EQ(LocalPushNotification::SetAndroidNotification("t", "m", 1, std::chrono::system_clock::now(),
                                                            LocalPushNotification::cannelId),
              -1)
        << "no channel yet";
    EXPECT_TRUE(app.Logs().Contains("is not registered"));
    LocalPushNotification::Initialize();
    // Kept in a variable so that the stored fire time can be compared exactly.
    const auto past = std::chrono::system_clock::now() - std::chrono::hours(2);
    LocalPushNotification::AddSchedule("お知らせ", "新しい衣装", 3, past);
    const auto ids = service.ScheduledIds();
    // Exactly one: the rejected call above left nothing in the schedule.
    ASSERT_EQ(ids.size(), 1u);
    const auto notification = *service.Find(ids.front());
    EXPECT_EQ(notification.title, "お知らせ");
    EXPECT_EQ(notification.text, "新しい衣装");
    EXPECT_EQ(notification.number, 3);
    EXPECT_EQ(notification.smallIcon, "icon_small");
    EXPECT_EQ(notification.largeIcon, "icon_large");
    EXPECT_EQ(notification.fireTime, past) << "a time already past is handed over as it is";
    EXPECT_TRUE(app.Logs().Contains("プッシュ通知の登録完了 -> "));
    EXPECT_TRUE(app.Logs().Contains("プッシュ通知はすでに登録済み"));
    // Clears the entry even though its time has long passed.
    LocalPushNotification::AllClear();
    EXPECT_TRUE(service.ScheduledIds().empty());
}

TEST_F(StartupStatesTest, ErrorTargetAndTitleLoad) {
    // The base fixture provides only an empty scene, so the title scene has to be written before
    // the graph asks for it.
    std::ofstream(temp.path / "content" / "scenes" / "Title.json") << R"({"name": "Title", "objects": []})";
    const json graph = {
        {"states",
         {{{"id", 1},
           {"name", "Target"},
           {"class", "InstanceErrorStateSender"},
           {"links", {{"nextState", 2}}}},
          {{"id", 2}, {"name", "Keep"}, {"class", "ToDontDestroyFsm"}, {"links", {{"nextState", 3}}}},
          {{"id", 3}, {"name", "Load"}, {"class", "LoadTitleScene"}, {"links", {{"nextState", 4}}}},
          {{"id", 4}, {"name", "Rest"}, {"class", "SetUpAssetSystem"}, {"links", {{"nextState", 5}}}},
          {{"id", 5}, {"name", "Never"}, {"class", "FrameIdle"}}}}};
    auto& m = Machine(graph, "MainFSM");
    ASSERT_TRUE(app.RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Title"; }, 10));
    // The first state made this machine the target for errors, and the target still holds after
    // the scene has changed.
    EXPECT_EQ(ErrorStateSender::Instance().GetTargetStateMachine(), &m);
    // "Rest" does have a link to "Never"; thirty frames show that it is not taken unprompted.
    app.StepFrames(30);
    EXPECT_EQ(m.CurrentStateName(), "Rest") << "the resting state never moves on by itself";
}

}  // namespace
