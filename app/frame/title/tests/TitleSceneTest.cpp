/*
 * Plays the title's state graph in a headless app, from provisioning through the terms, the idle
 * screen and the side pages to the arrival in Home. TitleSceneTest puts an empty Home scene ahead
 * of the app's and runs a local sandbox server for the web client. A test seeds preferences, calls
 * StartSandbox and then OpenTitle, and from there alternates button pushes with WaitFor on a
 * state's name. Server answers come over real sockets, so those waits are bounded by seconds,
 * while timed dialogues are stepped in frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/DebugChecker.h"
#include "app/frame/SingleStateBehaviour.h"
#include "app/frame/title/TitleCanvasBehaviour.h"
#include "app/frame/title/tests/TitleTestFixture.h"
#include "app/shooting/qr_event/QrEventController.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/ModalScreenDialogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;

namespace {

// Home's first state, here only a place to arrive.
class ArriveHome : public SingleStateBehaviour {};

class TitleSceneTest : public titletest::TitleTest {
protected:
    // Runs after the base set-up, which registers the components and redirects the storage that
    // this fixture builds on.
    void SetUp() override {
        TitleTest::SetUp();
        engine::StateRegistry::Register<ArriveHome>("LoginOnHomeArrival");
        // The title only has to reach "Home": a home scene of its own stands before the
        // app's, whose start-up belongs to the home modules.
        savedRoots = engine::Resources::Roots();
        const auto home = temp.path / "content";
        std::filesystem::create_directories(home / "scenes");
        std::ofstream(home / "scenes" / "Home.json") << R"({"name": "Home", "objects": []})";
        // The temporary root replaces the list and the saved roots are appended in their old
        // order, so Home is found here first while the title scene and the templates still come
        // from the app's content.
        engine::Resources::SetRoot(home);
        for (const auto& root : savedRoots) engine::Resources::AddRoot(root);
        // Analytics is process-wide, so a start made by an earlier test must not count for this
        // one.
        engine::Analytics::Shutdown();
        std::filesystem::create_directories(temp.path / "sandbox" / "Provisioning");
        client = std::make_unique<engine::net::HttpClient>();
        // The web API gets a raw pointer and the fixture keeps ownership, so the pointer has to be
        // cleared before the client is destroyed.
        MirovaWebApi::SetClient(client.get());
    }
    // Undoes the process-wide changes of SetUp and of the tests: analytics, browser opener, web
    // client, environment variable and resource roots. The base class goes last, as it closes the
    // preferences and resets the folders.
    void TearDown() override {
        engine::Analytics::Shutdown();
        engine::ExternalBrowser::SetOpener({});
        // The client goes first: its idle connections would hold the sandbox's workers for their
        // keep-alive time.
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        // Some tests never call StartSandbox, so there may be no server to stop.
        if (server) server->Stop();
        unsetenv("MIROVA_SANDBOX_URL");
        // The first saved root is set and the rest are appended, which rebuilds the list in its
        // former order.
        if (!savedRoots.empty()) {
            engine::Resources::SetRoot(savedRoots.front());
            for (std::size_t i = 1; i < savedRoots.size(); ++i) engine::Resources::AddRoot(savedRoots[i]);
        }
        TitleTest::TearDown();
    }
    std::vector<std::filesystem::path> savedRoots;
    // The sandbox serves this provisioning record (its own default when empty).
    void StartSandbox(const std::string& provisioning = "") {
        // The record is written before the server starts, and the address is put into the
        // environment after it. Tests call this before OpenTitle, so that the title's first
        // request already finds the server.
        Provision(provisioning);
        sandbox::SandboxOptions options;
        options.dataDir = temp.path / "sandbox";
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        setenv("MIROVA_SANDBOX_URL", server->BaseUrl().c_str(), 1);
    }
    // The file is read on every request.
    void Provision(const std::string& provisioning) {
        // An empty string writes nothing and leaves a record from an earlier call in place. The
        // file name follows DebugChecker, so the same test works in a development and in a
        // production setting.
        if (!provisioning.empty())
            std::ofstream(temp.path / "sandbox" / "Provisioning" /
                          (DebugChecker::IsDevelop() ? "develop.json" : "production.json"))
                << provisioning;
    }
    // Instantiates the two shared canvases before the scene, because the title's states show their
    // dialogues there, and then finds the scene's state machine, which WaitFor needs.
    void OpenTitle() {
        for (const char* path : {"Common/UI/CommonDialogueCanvas", "Common/UI/CommonUpperLayerCanvas"})
            engine::Instantiate(*engine::Resources::Load<engine::Template>(path));
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        machine = engine::StateMachine::FindByObjectName("TitleFSM");
        ASSERT_NE(machine, nullptr);
    }
    // Until the graph is in `state` and the state has begun (real sockets: bounded by wall time).
    bool WaitFor(const std::string& state, int seconds = 5) {
        // The condition can hold as soon as the graph switches, so one more frame is stepped
        // before the name is compared again. A state that is left again during that frame
        // therefore counts as not reached.
        const bool reached = app.RunUntilRealtime([&] { return machine->CurrentStateName() == state; },
                                                  std::chrono::seconds(seconds));
        app.StepFrames(1);
        return reached && machine->CurrentStateName() == state;
    }
    // Takes a path below TitleCanvas. A path that does not exist gives false just like a hidden
    // object, so an expectation of false does not prove that the object is there.
    bool Active(const char* path) {
        auto* go = engine::GameObject::Find("TitleCanvas")->FindByPath(path);
        return go && go->ActiveInHierarchy();
    }
    // Passing false asks for the existing canvas without creating one. The result is dereferenced
    // at once, so OpenTitle must have succeeded first.
    TitleCanvasBehaviour& Canvas() { return *TitleCanvasBehaviour::Instance(false); }
    GeneralDialogue& Dialogue() {
        return *CommonDialogueCanvasBehaviour::Instance(false)->GetGeneralDialogue();
    }
    std::string DialogueText() { return Dialogue().dialogueMainText->GetText(); }
    // Takes 1 for the first button; any other number pushes the second.
    void PushDialogue(int which) {
        (which == 1 ? Dialogue().GetDialogButton1() : Dialogue().GetDialogButton2())->PushButton();
    }

    std::unique_ptr<engine::net::HttpClient> client;
    std::unique_ptr<sandbox::SandboxServer> server;
    // Set by OpenTitle and null until then.
    engine::StateMachine* machine = nullptr;
};

TEST_F(TitleSceneTest, AFreshInstallShowsTheVersionAgreesToTheTermsAndGoesHome) {
    // The device reports 2.4.1 while the configuration says 1.0.0, so the label shows which of the
    // two it was taken from. The scoped profile stays in force until the test ends.
    engine::DeviceProfile profile = engine::DeviceProfile::DesktopDefault();
    profile.appVersion = "2.4.1";
    engine::ScopedDeviceProfile device(profile);
    StartSandbox();
    OpenTitle();
    ASSERT_TRUE(WaitFor("ShowPopupAgreeTermOfService")) << machine->Dump();
    EXPECT_EQ(Canvas().GetTitleMainViewBehaviour()->GetPlayerInformationView()->GetText(), "version:2.4.1")
        << "the installed version, not the configured 1.0.0";
    EXPECT_TRUE(Active("AgreeTermOfService"));
    // Showing the terms must not store a version; that happens with the push on the agree button
    // further down.
    EXPECT_FALSE(engine::Preferences::HasKey("termsOfUseVersion"));

    // Both documents open in the same scrolling dialogue, so the second push has to replace the
    // first title without the dialogue being closed in between.
    auto* panel = Canvas().GetTitleAgreeTermOfService();
    panel->GetPrivacyPolicyButton()->PushButton();
    auto* info = CommonDialogueCanvasBehaviour::Instance(false)->GetInformationScrollDialogue();
    EXPECT_TRUE(info->GetGameObject()->ActiveSelf());
    EXPECT_EQ(info->dialogueTitleText->GetText(), "プライバシーポリシー");
    panel->GetTermOfUseButton()->PushButton();
    EXPECT_EQ(info->dialogueTitleText->GetText(), "利用規約");

    panel->GetAgreeButton()->PushButton();
    EXPECT_EQ(engine::Preferences::GetInt("termsOfUseVersion", -1), 1);
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    EXPECT_FALSE(Active("AgreeTermOfService"));
    EXPECT_EQ(Canvas().GetTitleMainViewBehaviour()->GetTitleLogoAnimator()->CurrentState(), "LogoIdle");

    Canvas().GetTitleMainViewBehaviour()->PushLoginButton();
    ASSERT_TRUE(WaitFor("ShowVellAccountDescDialog")) << "no identity yet: the account is explained first";
    auto* modal = CommonDialogueCanvasBehaviour::Instance(false)->GetModalScreenDialogue();
    EXPECT_TRUE(modal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(modal->dialogueTitleText->GetText(), "ヴェルキャストアカウント連携");
    ASSERT_NE(modal->ContentBody(), nullptr);
    EXPECT_EQ(modal->ContentBody()->Name(), "VellAccountDescDialogContent");
    // WaitFor has already stepped a frame inside this state, so the dialogue has lasted at least
    // 149 frames when the scene is compared. That catches a change to Home that comes too early.
    app.StepFrames(148);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Title") << "the dialogue stays about three seconds";
    ASSERT_TRUE(app.RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Home"; }, 60));
}

TEST_F(TitleSceneTest, AgreedTermsAreSkippedUntilTheConfiguredVersionChanges) {
    // The stored version equals the configured 1, which lets the title pass the terms, and the
    // stored user id stands for an existing identity.
    engine::Preferences::SetInt("termsOfUseVersion", 1);
    engine::Preferences::SetString("anonymousUserId", "known-device");
    StartSandbox();
    OpenTitle();
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    EXPECT_FALSE(Active("AgreeTermOfService"));
    // A build with newer terms: the start asks for them first.
    CommonDataProvider::Instance().ApplicationConfigs()->termsOfUseVersion = 2;
    Canvas().GetTitleMainViewBehaviour()->PushLoginButton();
    ASSERT_TRUE(WaitFor("ShowPopupAgreeTermOfService"));
    Canvas().GetTitleAgreeTermOfService()->GetCancelButton()->PushButton();
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    EXPECT_EQ(engine::Preferences::GetInt("termsOfUseVersion", -1), 1) << "cancelling agrees to nothing";
    // Cancelling left the stored version at 1, so the same push must lead to the terms again.
    Canvas().GetTitleMainViewBehaviour()->PushLoginButton();
    ASSERT_TRUE(WaitFor("ShowPopupAgreeTermOfService"));
    Canvas().GetTitleAgreeTermOfService()->GetAgreeButton()->PushButton();
    EXPECT_EQ(engine::Preferences::GetInt("termsOfUseVersion", -1), 2);
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    // Agreeing returns to the idle state instead of continuing the login, so a further push is
    // needed. Stored and configured version are now both 2, and the terms are passed.
    Canvas().GetTitleMainViewBehaviour()->PushLoginButton();
    // An anonymous identity is an account: straight on to Home, no explanation.
    ASSERT_TRUE(app.RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Home"; }, 30));
}

// The on-site event entry: shown only once the provisioned asset server answers for the event list.
class TitleEventEntryTest : public TitleSceneTest {
protected:
    // Opens the title with or without an event list on the sandbox (which answers 404 for a missing
    // one); whether the entry ends up shown.
    bool EntryShown(bool listed) {
        // The server's file and the request looked for below share this path, so both follow the
        // event id held by the controller.
        const std::string listPath = "SpotEvent/" + QrEventController::qrData;
        std::filesystem::create_directories(temp.path / "sandbox" / "SpotEvent");
        // An empty JSON array is enough: the entry depends on the list being answered, not on its
        // having entries.
        if (listed) std::ofstream(temp.path / "sandbox" / listPath) << "[]";
        engine::Preferences::SetInt("termsOfUseVersion", 1);
        StartSandbox();
        OpenTitle();
        EXPECT_FALSE(Active(kButton)) << "hidden until the answer";
        EXPECT_TRUE(WaitFor("TitleIdleEventListener"));
        // Compares the end of the path, so whatever the asset server's base address puts in front
        // of the list does not matter.
        auto listRequested = [&] {
            for (const auto& r : server->Requests())
                if (r.path.ends_with(listPath)) return true;
            return false;
        };
        EXPECT_TRUE(app.RunUntilRealtime(listRequested, std::chrono::seconds(5)))
            << "the list is asked for once the provisioning names the asset server";
        // The result is deliberately not tested. A listed event ends the wait as soon as the
        // button shows, within 5 seconds; an unlisted one uses up the full second, which gives a
        // wrongly shown entry time to appear before the return.
        app.RunUntilRealtime([&] { return Active(kButton); }, std::chrono::seconds(listed ? 5 : 1));
        return Active(kButton);
    }
    static constexpr const char* kButton = "MainView/EventEntry/EventButton";
};

TEST_F(TitleEventEntryTest, AListedEventShowsTheEntry) { EXPECT_TRUE(EntryShown(true)); }

TEST_F(TitleEventEntryTest, NoEventListKeepsTheEntryHidden) { EXPECT_FALSE(EntryShown(false)); }

TEST_F(TitleSceneTest, AnEndedServiceShowsTheExitPageWhoseButtonQuits) {
    // Here the api field holds the word out instead of an address, and that is what leads to the
    // exit page.
    StartSandbox(R"({"provisioningType": 0, "api": "out", "assetBundle": "", "formUrl": ""})");
    OpenTitle();
    // Waits for the page and not for a state, because the graph does not move on: ten frames later
    // it is still in its provisioning state.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return Active("ExitAppInfo"); }, std::chrono::seconds(5)));
    EXPECT_FALSE(Active("MainView"));
    EXPECT_FALSE(CommonDataProvider::Instance().Provisioning().has_value());
    app.StepFrames(10);
    EXPECT_EQ(machine->CurrentStateName(), "GetProvisioningForS3") << "the title stays on its exit page";
    auto* exit = engine::GameObject::Find("TitleCanvas")
                     ->FindByPath("ExitAppInfo/ExitButton")
                     ->GetComponent<engine::Button>();
    // Checked right before the click, so the quit request can be put down to the button.
    EXPECT_FALSE(app.App().QuitRequested());
    engine::PointerEventData click;
    exit->OnPointerClick(click);
    EXPECT_TRUE(app.App().QuitRequested());
}

TEST_F(TitleSceneTest, AnalyticsNeverStopsTheTitle) {
    // One provisioning type with the analytics environment expected from it. With folderUsable
    // false, the data path names a plain file, so nothing can be created beneath it.
    struct Case {
        const char* name;
        int type;
        bool folderUsable;
        const char* environment;  // "" when analytics does not start
    };
    // Types 0, 1 and 2 share the develop environment and 3 has production, while 7 maps to none.
    // The last case repeats type 3 with an unusable folder, so its empty environment can come from
    // the failed start alone.
    const Case cases[] = {
        {"develop", 0, true, "develop"}, {"review", 1, true, "develop"},
        {"staging", 2, true, "develop"}, {"production", 3, true, "production"},
        {"unknown type", 7, true, ""},   {"refused start", 3, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the environment started in the round before would still be reported, and
        // the unknown type would seem to have one.
        engine::Analytics::Shutdown();
        engine::Preferences::SetInt("termsOfUseVersion", 1);
        if (!c.folderUsable) {
            std::ofstream(temp.path / "data-file") << "not a folder";
            engine::DataFolders::SetPersistentDataPath(temp.path / "data-file");
        }
        const std::string record = "{\"provisioningType\": " + std::to_string(c.type) +
                                   ", \"api\": \"http://127.0.0.1:9\", \"assetBundle\": \"\"}";
        // The first round starts the server; later rounds just rewrite the record, which the next
        // request picks up.
        if (server) {
            Provision(record);
        } else {
            StartSandbox(record);
        }
        OpenTitle();
        // The title has to reach its idle state in all six cases, including the two in which
        // analytics does not start.
        ASSERT_TRUE(WaitFor("TitleIdleEventListener")) << machine->Dump();
        EXPECT_EQ(engine::Analytics::IsInitialized() ? engine::Analytics::EnvironmentName() : "",
                  c.environment);
        // An empty environment name begins with the terminator, so collecting is expected exactly
        // where an environment is named.
        EXPECT_EQ(engine::Analytics::IsCollecting(), *c.environment != '\0');
        // Puts the usable folder back after the case that pointed the path at a file.
        engine::DataFolders::SetPersistentDataPath(temp.path / "data");
    }
    EXPECT_TRUE(app.Logs().Contains("has no analytics environment"));
    EXPECT_TRUE(app.Logs().Contains("analytics did not start"));
}

TEST_F(TitleSceneTest, SupportAndTakeoverPages) {
    engine::Preferences::SetInt("termsOfUseVersion", 1);
    // A small shell script takes the browser's place: it writes its first argument, the address to
    // open, to a file that the test can read.
    const auto script = temp.path / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << (temp.path / "opened.txt").string()
                          << "\"\n";
    // A new file is not executable by default, and the script could not be run without this.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::ExternalBrowser::SetOpener(script);
    StartSandbox();
    OpenTitle();
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    auto* main = Canvas().GetTitleMainViewBehaviour();
    // Both views belong to the scene, which stays loaded for the whole test, so the pointers are
    // kept while the pages are switched on and off.
    auto* support = Canvas().GetTitleSupportView();

    main->PushSupportButton();
    ASSERT_TRUE(WaitFor("TitleSupportEventListener"));
    EXPECT_TRUE(Active("SupportView"));
    EXPECT_FALSE(Active("MainView"));
    support->PushInquireButton();
    ASSERT_TRUE(WaitFor("ConfirmOpenInquireUrl"));
    app.StepFrames(1);
    EXPECT_EQ(DialogueText(), "ブラウザを起動し\nお問い合わせページを開きます。\nよろしいですか?");
    PushDialogue(1);  // いいえ
    ASSERT_TRUE(WaitFor("TitleSupportEventListener"));
    support->PushInquireButton();
    ASSERT_TRUE(WaitFor("ConfirmOpenInquireUrl"));
    app.StepFrames(1);
    PushDialogue(2);  // はい
    ASSERT_TRUE(WaitFor("TitleSupportEventListener"));
    // The script runs outside the app's frames, so its file is awaited in real time.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return std::filesystem::exists(temp.path / "opened.txt"); },
                                     std::chrono::seconds(5)));
    std::string opened;
    std::getline(std::ifstream(temp.path / "opened.txt"), opened);
    EXPECT_EQ(opened, "https://www.mirova.example/support");

    // Puts a file into the cache so that the deletion has something to remove; its absence is
    // checked once the completion text shows.
    std::filesystem::create_directories(engine::DataFolders::CachePath());
    std::ofstream(engine::DataFolders::CachePath() / "bundle") << "x";
    support->PushDeleteCacheButton();
    ASSERT_TRUE(WaitFor("ConfirmDeleteCache"));
    app.StepFrames(1);
    EXPECT_EQ(DialogueText(), "キャッシュを削除します。\nよろしいですか?");
    PushDialogue(2);
    ASSERT_TRUE(WaitFor("DeleteAssetCacheAll"));
    app.StepFrames(1);
    EXPECT_EQ(DialogueText(), "キャッシュ削除が完了しました。");
    EXPECT_FALSE(std::filesystem::exists(engine::DataFolders::CachePath() / "bundle"));
    // The completion dialogue is closed with its first button, which led to no in the question
    // before.
    PushDialogue(1);
    ASSERT_TRUE(WaitFor("TitleSupportEventListener"));
    // The support state has been entered four times by now: from the title, after no, after yes
    // and after the deletion. Its single subscription must still carry the push.
    support->PushBackButton();
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    EXPECT_TRUE(Active("MainView"));

    main->PushTakeoverButton();
    ASSERT_TRUE(WaitFor("TitleTakeoverEventListener"));
    EXPECT_TRUE(Active("TakeoverView"));
    Canvas().GetTitleTakeoverViewBehaviour()->PushMainButton();
    ASSERT_TRUE(WaitFor("TitleIdleEventListener"));
    EXPECT_FALSE(Active("TakeoverView"));
}

}  // namespace

namespace {

// A resting place after the dialogue, so that leaving the explanation shows up as a change of
// state name.
class WaitAfterDialogue : public engine::State {};

TEST_F(TitleSceneTest, TheAccountExplanationMakesAWholeDialogueCanvasWhenNoneIsLoaded) {
    engine::StateRegistry::Register<WaitAfterDialogue>("WaitAfterDialogue");
    // Neither OpenTitle nor the sandbox is used here, so no canvas exists yet and the state has to
    // bring its own.
    ASSERT_EQ(CommonDialogueCanvasBehaviour::Instance(false), nullptr);
    auto* m = engine::GameObject::Create("TitleFSM")->AddComponent<engine::StateMachine>();
    m->LoadGraph(nlohmann::json::parse(R"({"states": [
        {"id": 1, "name": "Explain", "class": "ShowVellAccountDescDialog", "links": {"nextToState": 2}},
        {"id": 2, "name": "After", "class": "WaitAfterDialogue"}]})"),
                 "explanation");
    app.StepFrames(2);
    auto* canvas = CommonDialogueCanvasBehaviour::Instance(false);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetModalScreenDialogue(), nullptr)
        << "made from its template, not as an empty component";
    // The general dialogue is not used by this state; finding it shows that the complete canvas
    // was made and not just the part needed here.
    ASSERT_NE(canvas->GetGeneralDialogue(), nullptr);
    EXPECT_TRUE(canvas->GetModalScreenDialogue()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(app.RunUntil([&] { return m->CurrentStateName() == "After"; }, 200));
    // The canvas stays after the state is left, but its dialogue must be hidden again.
    EXPECT_FALSE(canvas->GetModalScreenDialogue()->GetGameObject()->ActiveSelf());
}

}  // namespace
