/*
 * Runs the Startup scene inside the test process on a described device and checks where the
 * permission questions lead. SetUp points process-wide state, such as folders, preferences and the
 * web client, at fresh values and a sandbox server. Start() loads the scene and returns its
 * MainFSM; the tests then run frames until the terms page or the permission dialogue appears. A
 * test puts its device profile in place before Start(), and TearDown takes things down so that
 * nothing is left pointing at a destroyed object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/LocalPushNotification.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/main/RegisterAppComponents.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogue.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/NotificationPresenter.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/SettingsPage.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Text.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;
using engine::PermissionAnswer;
using engine::PlatformKind;

namespace {

// The start-up scene as it ships, with its graph, on the device a profile describes, against the
// sandbox: the permission branches of Android and iOS.
class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirova-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The folders are redirected before the app is created, so that it works in this test's
        // own directory.
        engine::DataFolders::SetPersistentDataPath(dir / "data");
        engine::DataFolders::SetCachePath(dir / "cache");
        engine::Preferences::Open(dir / "preferences.sqlite");
        // These records belong to the process, not the test; left over from an earlier test they
        // would spoil checks such as DialoguesShown("camera") being 1.
        engine::Permissions::ResetDialogueRecord();
        engine::SettingsPage::ResetRecord();
        engine::Analytics::Shutdown();
        MirovaWebApi::ResetCacheForTests();
        CommonDataProvider::ResetInstanceForTests();
        sandbox::SandboxOptions options;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        // The address is known only once the server runs, and it is set before the app and the
        // client exist. The 1 replaces a value already in the environment.
        setenv("MIROVA_SANDBOX_URL", server->BaseUrl().c_str(), 1);
        app = std::make_unique<engine::testing::HeadlessApp>();
        client = std::make_unique<engine::net::HttpClient>();
        // Passes a bare pointer; the fixture keeps ownership.
        MirovaWebApi::SetClient(client.get());
        RegisterAppComponents();
        engine::NotificationService::Current().SetPresenter(
            std::make_unique<engine::LogNotificationPresenter>());
    }
    void TearDown() override {
        // Taken back first, because the web API would otherwise point at a client destroyed on the
        // next line. The app goes before the server stops, and the preferences close before their
        // file is removed.
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        server->Stop();
        unsetenv("MIROVA_SANDBOX_URL");
        engine::Analytics::Shutdown();
        MirovaWebApi::ResetCacheForTests();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::SettingsPage::ResetRecord();
        std::filesystem::remove_all(dir);
    }
    // ASSERT macros work only in functions that return void, hence the EXPECT. The machine is
    // dereferenced as found, so the scene must contain a MainFSM.
    engine::StateMachine& Start() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Startup"));
        return *engine::StateMachine::FindByObjectName("MainFSM");
    }
    // True once the title rests on its terms page, which shows because the fresh preferences hold
    // no agreed version. TitleFSM is null until its scene is loaded. The limit is in real time
    // because the server's answers do not follow the frame count.
    bool ReachTitle() {
        return app->RunUntilRealtime(
            [] {
                auto* title = engine::StateMachine::FindByObjectName("TitleFSM");
                return title && title->CurrentStateName() == "ShowPopupAgreeTermOfService";
            },
            std::chrono::seconds(10));
    }
    // Call it after Start(): the results are dereferenced as they come.
    GeneralDialogue& Dialogue() {
        return *CommonDialogueCanvasBehaviour::Instance(false)->GetGeneralDialogue();
    }
    // Starts from the desktop profile and replaces only the named permissions; the others keep
    // that profile's answers.
    static engine::DeviceProfile Device(PlatformKind kind, int sdk,
                                        std::map<std::string, PermissionAnswer> answers) {
        auto p = engine::DeviceProfile::DesktopDefault();
        p.platform = kind;
        p.androidSdkLevel = sdk;
        for (auto& [name, answer] : answers) p.permissions[engine::PermissionKey(name)] = answer;
        return p;
    }

    std::filesystem::path dir;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<engine::net::HttpClient> client;
};

// Adds the answer to the notification question as the parameter; everything else comes from the
// start-up fixture.
class Android13NotificationTest : public StartupFlowTest,
                                  public ::testing::WithParamInterface<PermissionAnswer> {};

TEST_P(Android13NotificationTest, AsksForNotificationsAndTheAnswerDecidesTheChannel) {
    const PermissionAnswer answer = GetParam();
    // 33 is the API level of Android 13, the first with a runtime permission for notifications.
    // The camera is granted so that only that question remains.
    engine::ScopedDeviceProfile device(Device(
        PlatformKind::Android, 33, {{"camera", PermissionAnswer::Granted}, {"notifications", answer}}));
    // Repeated now that the profile applies, so that an instance made during SetUp under the
    // earlier device is not kept.
    CommonDataProvider::ResetInstanceForTests();
    auto& main = Start();
    ASSERT_TRUE(ReachTitle()) << main.Dump();
    // The question counts as shown for both answers; only the channel tells them apart. Ask makes
    // allowed true and a channel exists, Denied makes it false and there is none.
    EXPECT_EQ(engine::Permissions::DialoguesShown("notifications"), 1);
    EXPECT_EQ(engine::Permissions::DialoguesShown("camera"), 0) << "granted already: not asked";
    const bool allowed = answer == PermissionAnswer::Ask;  // the dialogue grants an "ask"
    EXPECT_EQ(engine::NotificationService::Current().GetChannel(LocalPushNotification::cannelId).has_value(),
              allowed);
    EXPECT_EQ(engine::Preferences::GetInt("STARTUP_SHOW_INFO", 0), 1);
    // The start-up graph rests, kept across the load, as the app's error target.
    EXPECT_EQ(main.CurrentStateName(), "Idle");
    EXPECT_EQ(ErrorStateSender::Instance().GetTargetStateMachine(), &main);
}

// The lambda names the cases after their answers instead of their index.
INSTANTIATE_TEST_SUITE_P(Answers, Android13NotificationTest,
                         ::testing::Values(PermissionAnswer::Ask, PermissionAnswer::Denied),
                         [](const auto& info) { return std::string(engine::ToString(info.param)); });

TEST_F(StartupFlowTest, IosRefusedCameraKeepsTheStartInItsDialogueUntilTheSettingsAllowIt) {
    engine::ScopedDeviceProfile device(Device(PlatformKind::IOS, 0, {{"camera", PermissionAnswer::Denied}}));
    CommonDataProvider::ResetInstanceForTests();
    auto& main = Start();
    ASSERT_TRUE(app->RunUntil([&] { return Dialogue().GetGameObject()->ActiveSelf(); }, 60)) << main.Dump();
    EXPECT_EQ(main.CurrentStateName(), "RequestPermissionForCamera");
    EXPECT_EQ(Dialogue().dialogueMainText->GetText(),
              "写真を撮影するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにしてくだ"
              "さい。");
    // Two more seconds' worth at 60 frames each would give an unwanted scene change time to show.
    app->StepFrames(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Startup") << "no title while the camera is refused";
    // Plays the user's part: opening the settings page switches the camera permission on in the
    // current profile.
    engine::SettingsPage::SetOpenedHandler([](const engine::SettingsPageRequest&) {
        engine::DeviceProfile::UpdateCurrent(
            [](engine::DeviceProfile& p) { p.permissions["camera"] = PermissionAnswer::Granted; });
    });
    // The push runs the handler above, after which the start-up has to notice the new answer by
    // itself and go on to the title.
    Dialogue().GetDialogButton1()->PushButton();  // 設定を開く
    ASSERT_TRUE(engine::SettingsPage::LastRequest().has_value());
    EXPECT_EQ(engine::SettingsPage::LastRequest()->uri, "app-settings:");
    ASSERT_TRUE(ReachTitle());
    // The permission is looked at again after the settings, yet that must not bring up a second
    // system dialogue.
    EXPECT_EQ(engine::Permissions::DialoguesShown("camera"), 1) << "iOS asks once";
}

}  // namespace
