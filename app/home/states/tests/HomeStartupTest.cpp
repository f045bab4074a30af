/*
 * Plays the home screen's state graphs frame by frame against a sandbox server and checks which
 * requests go out, which message is queued and what the shared data holds afterwards. A test
 * usually sets faults or stored preferences first, builds a machine with Graph(), drives it with
 * RunTo() until a named state is reached, and then reads the server's request list, the viewport's
 * records and the data providers. Providers, preferences and the web API client are process-wide,
 * so the fixture resets the API and encrypter state around each test, and looping tests destroy
 * their machine before building the next.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/account/signin/tests/SignInFixture.h"
#include "app/account/states/RegisterAccountComponents.h"
#include "app/assets/Asset.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/CharacterVrmList.h"
#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/frame/api/NewsList.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/shop/RegisterHomeShopComponents.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/home/states/ShowWebView.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/web/RegisterWeb.h"
#include "engine/web/WebView.h"

namespace mirova::signintest {
namespace {

using nlohmann::json;

// A state without behaviour or links: a machine that enters it stays there, so a test can wait for
// its name without racing the next transition. Graphs refer to it by the registered name
// HomeTestRest.
class HomeRest : public engine::State {};

// A viewport that records what it was asked to show and reports the load at once, as a scene
// viewport does once its character is prepared.
class RecordingViewport : public CharacterVrmDisplayBase {
public:
    // Raises the completion inside the call itself, so all three records are written first and
    // whoever listens already sees them.
    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> models, AssetPtr costume) override {
        ++makes;
        shownCostume = costume;
        hadModels = models != nullptr;
        if (reportLoad) RaiseLoadCompleted();
    }
    int makes = 0;
    bool hadModels = false;
    // When false, the call is recorded but completion is held back, which keeps the graph in its
    // Load state until a later call reports it.
    bool reportLoad = true;
    AssetPtr shownCostume;
};

// The start-up road of the home graph, with a resting state at its end and for each trigger of
// the error target.
json StartupGraph() {
    // Ids 1 to 9 form the road, and Graph() can enter it at any of them. States 20 and 21 have no
    // incoming links and are reached by the triggers "error" and "toTitle". "leave" jumps to 30
    // and runs 30, 31, 32.
    return json::parse(R"({
      "name": "HomeFSM",
      "start": 1,
      "states": [
        {"id": 1, "name": "Login", "class": "LoginProcessState", "links": {"successToState": 2}},
        {"id": 2, "name": "Characters", "class": "WebRequestGetCharacters", "links": {"successToState": 3}},
        {"id": 3, "name": "Assets", "class": "WebRequestGetCharacterAssets", "links": {"successToState": 4}},
        {"id": 4, "name": "News", "class": "WebRequestGetHome", "links": {"successToState": 5}},
        {"id": 5, "name": "Models", "class": "GeneratePlayerObtainedCharacterAsset", "links": {"nextState": 6}},
        {"id": 6, "name": "Load", "class": "InstanceCharacterVrm", "links": {"nextState": 7}},
        {"id": 7, "name": "Events", "class": "PrepareEvents", "links": {"nextState": 8}},
        {"id": 8, "name": "Notice", "class": "ShowWebView",
         "fields": {"path": "notice", "webViewDialogContentTemplate": {"resource": "Home/States/NoticeWebViewDialogContent"}},
         "links": {"nextState": 9}},
        {"id": 9, "name": "Menu", "class": "HomeTestRest"},
        {"id": 20, "name": "ErrorShown", "class": "HomeTestRest"},
        {"id": 21, "name": "BackToTitle", "class": "HomeTestRest"},
        {"id": 30, "name": "Leave", "class": "DestroyCharacterVrmForCamera", "links": {"nextState": 31}},
        {"id": 31, "name": "ClearHome", "class": "DestroyHomeStatic", "links": {"nextState": 32}},
        {"id": 32, "name": "Left", "class": "HomeTestRest"}
      ],
      "triggers": {"error": 20, "toTitle": 21, "leave": 30}
    })");
}

// Adds the home components, an HTTP client, a recording viewport and the dialogue canvas to the
// sign-in fixture, whose server, browser, flow and app the tests use directly.
class HomeStartupTest : public SignInTest {
protected:
    void ConfigureSandbox(sandbox::SandboxOptions& options) override {
        // The server gets the same folder that WriteNoticePage() fills later, so a file written in
        // the middle of a test is served as /assets/Event/notice.html.
        assets = dir / "assets";
        fs::create_directories(assets / "Event");
        options.assetsDir = assets;
    }

    // Components are registered before any graph or template is loaded, because the graphs name
    // their state classes as strings and those names must be known by then.
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        engine::web::RegisterWebComponents();
        RegisterAssetsComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterTitleComponents();
        RegisterCharactersComponents();
        RegisterHomeDisplayComponents();
        RegisterHomeShopComponents();
        RegisterAccountComponents();  // the shipped graph links the external account from the menu
        RegisterHomeStatesComponents();
        using Tumbra::Encrypter::EncrypterCore;
        Tumbra::Encrypter::RegisterEncrypterComponents();
        Tumbra::Encrypter::RegisterEncrypterResourceLoaders();
        // The reset comes first so that the culture and the key data set next are not wiped. The
        // culture is fixed, so the result does not depend on the machine running the test.
        EncrypterCore::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        EncrypterCore::SetKeyData(engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>(
            "Tumbra/Encrypter/EncrypterKeyData"));
        engine::StateRegistry::Register<HomeRest>("HomeTestRest");
        SignInTest::SetUp();
        MirovaWebApi::ResetCacheForTests();
        client = std::make_unique<engine::net::HttpClient>();
        // The API gets a plain pointer while the fixture keeps ownership, so the client has to
        // outlive its registration. TearDown() therefore unregisters it before destroying it.
        MirovaWebApi::SetClient(client.get());
        // The notice state sets this to 0 once it has been passed. Without the 1 here, a value
        // left by an earlier run could make the notice tests pass the state without a request.
        engine::Preferences::SetInt(ShowWebView::STARTUP_SHOW_INFO_KEY, 1);  // as after an app start
        viewport = engine::GameObject::Create("HomeCharacterVrmDisplay")->AddComponent<RecordingViewport>();
        auto* canvas = engine::Resources::Load<engine::Template>("Common/UI/CommonDialogueCanvas");
        // A fatal failure here makes the test body be skipped, so Dialogue() is not reached
        // without its canvas.
        ASSERT_NE(canvas, nullptr);
        engine::Instantiate(*canvas);
    }
    // Undoes SetUp() roughly backwards: the client is detached, then freed, the static API and
    // encrypter state is cleared, and the base fixture goes last.
    void TearDown() override {
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        MirovaWebApi::ResetCacheForTests();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        SignInTest::TearDown();
    }

    // Builds a machine on its own game object, entering the road at the given state id. Graph(3),
    // for instance, begins at "Assets" and sends neither the login nor the characters request. The
    // graph is only loaded here, so a test can still change the viewport or the server before it
    // runs frames.
    engine::StateMachine& Graph(int start = 1) {
        json graph = StartupGraph();
        graph["start"] = start;
        auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "home start-up");
        // Errors are sent to one target machine at a time, so each new graph has to take over that
        // role or its "error" trigger would go to an earlier one.
        ErrorStateSender::Instance().SetTargetStateMachine(m);
        return *m;
    }

    // Runs the app until the machine's current state has this name, for at most ten seconds of
    // real time. States are matched by name, not by class, since several share HomeTestRest.
    bool RunTo(engine::StateMachine& m, const std::string& state) {
        return app.RunUntilRealtime([&] { return m.CurrentStateName() == state; }, std::chrono::seconds(10));
    }

    std::vector<std::string> ApiPaths() const {
        std::vector<std::string> out;
        for (auto& r : server->Requests()) {
            // rfind with position 0 is a prefix test, and 5 is the length of "/api/": a GET of
            // "/api/login" becomes "GET login". Asset requests, such as the HEAD for the notice
            // page, are left out.
            if (r.path.rfind("/api/", 0) == 0) out.push_back(r.method + " " + r.path.substr(5));
        }
        return out;
    }
    // Compares the whole path, so callers pass "/api/login" here and not the shortened form
    // ApiPaths() returns.
    int Count(const std::string& method, const std::string& path) const {
        int n = 0;
        for (auto& r : server->Requests()) n += (r.method == method && r.path == path) ? 1 : 0;
        return n;
    }

    // The oldest queued message's text (the default message's when none is queued).
    std::string LastErrorText() {
        // Each call takes a message off the queue, so a test that needs the text more than once
        // keeps it in a local. An empty queue gives the default text with code 0001, which tests
        // use as proof that nothing was queued.
        return CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage().GetMessage();
    }

    // Creates the user identity ahead of the graph, so that Login finds one stored.
    void MakeAnonymousUser() {
        bool done = false;
        // Both callbacks end the wait, so a refused request does not run into the timeout. The
        // user id checked below is what tells success from failure.
        auto task = MirovaWebApi::SendRequestAsync(std::make_shared<RequestAnonymous>(
            [&](const auto&) { done = true; }, [&](const auto&) { done = true; }));
        app.RunUntilRealtime([&] { return done; }, std::chrono::seconds(10));
        ASSERT_FALSE(MirovaWebApi::AnonymousUserId().empty());
    }

    void WriteNoticePage() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any request can ask for it.
        std::ofstream(assets / "Event" / "notice.html") << "<html><body>お知らせ</body></html>";
    }

    ModalScreenDialogue& Dialogue() {
        return *CommonDialogueCanvasBehaviour::Instance(false)->GetModalScreenDialogue();
    }

    fs::path assets;
    std::unique_ptr<engine::net::HttpClient> client;
    RecordingViewport* viewport = nullptr;
};

TEST_F(HomeStartupTest, AFreshDeviceMakesItsUserLogsInFetchesItsDataAndLoadsTheDisplayedCharacter) {
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Menu")) << m.CurrentStateName() << " " << LastErrorText();

    // Login accounts for the first two requests, since a fresh device has no user yet. The next
    // three come from the Characters, Assets and News states, in graph order.
    const std::vector<std::string> expected = {"GET user", "GET login", "GET characters",
                                               "GET characterAssets", "GET news"};
    EXPECT_EQ(ApiPaths(), expected);
    EXPECT_FALSE(MirovaWebApi::AnonymousUserId().empty());
    for (auto& r : server->Requests()) {
        if (r.path == "/api/characterAssets") {
            // at() throws when the header is absent, so a request without it fails the test too.
            EXPECT_EQ(r.headers.at("x-mirova-avatar-id"), "1");
        }
    }

    auto& data = CommonDataProvider::Instance();
    ASSERT_TRUE(data.Characters);
    EXPECT_FALSE(data.Characters->GetList().empty());
    ASSERT_TRUE(data.CharactersVrmList);
    ASSERT_TRUE(data.DisplayCharacterAssets());
    EXPECT_EQ(data.DisplayCharacterAssets()->GetCharacter()->CharacterId(), 2) << "the default character";
    ASSERT_TRUE(data.NewsList);
    ASSERT_TRUE(data.NewsForListViewList());
    EXPECT_EQ(data.NewsForListViewList()->GetList().size(), data.NewsList->GetList().size());

    // One call in the whole run: the viewport reports its load at once, and nothing on the road
    // asks for the character a second time.
    EXPECT_EQ(viewport->makes, 1);
    EXPECT_TRUE(viewport->hadModels) << "the owned-asset models were built before the load";
    ASSERT_TRUE(viewport->shownCostume);
    EXPECT_EQ(viewport->shownCostume->GetAssetId(), 1) << "the stored costume of the stored character";
    EXPECT_EQ(data.CurrentCharacterVrmDisplay.GetObject(), viewport);
    EXPECT_NE(LastErrorText().find("ステータスコード:0001"), std::string::npos) << "nothing was queued";
}

TEST_F(HomeStartupTest, AStoredIdentityOnlyLogsIn) {
    MakeAnonymousUser();
    // Drops the requests made while creating the user, so that the counts below cover the graph
    // alone.
    server->ClearRequests();
    auto& m = Graph();
    // Characters follows Login's success link, so reaching it already shows that the login was
    // accepted.
    ASSERT_TRUE(RunTo(m, "Characters"));
    EXPECT_EQ(Count("GET", "/api/user"), 0);
    EXPECT_EQ(Count("GET", "/api/login"), 1);
}

// Login is refused with 400 in each case, and the account type from the user info decides the last
// part of the code: types 0 and 1 give 401, while type 7 and a failing user info give 400. The 500
// of the failed user info does not appear in the code.
TEST_F(HomeStartupTest, AFailedLoginIsExplainedByTheAccountType) {
    struct Case {
        const char* name;
        int accountType;  // -1: user/info fails
        const char* endsWith;
    };
    const Case cases[] = {
        {"app-only account", 1, "1002-24203-401"},
        {"anonymous account", 0, "1002-24203-401"},
        {"undefined account type", 7, "1002-24203-400"},
        {"user info fails", -1, "1002-24203-400"},
    };
    MakeAnonymousUser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox::Fault loginFails;
        loginFails.status = 400;
        server->Faults().Set("/api/login", loginFails);
        sandbox::Fault info;
        info.status = c.accountType < 0 ? 500 : 200;
        // The -1 case stands for a failed user info request, so it gets status 500 and no account
        // type in its body.
        if (c.accountType >= 0)
            info.body = R"({"message": "ok", "account_type": )" + std::to_string(c.accountType) + "}";
        server->Faults().Set("/api/user/info", info);
        auto& m = Graph();
        ASSERT_TRUE(RunTo(m, "ErrorShown")) << m.CurrentStateName();
        const std::string text = LastErrorText();
        EXPECT_NE(text.find("サーバーエラーが発生しました。"), std::string::npos) << text;
        // Compares only the tail of the text. For "1002-24203-401" that is the last 14 bytes, so
        // the wording in front can vary.
        EXPECT_EQ(text.substr(text.size() - std::string(c.endsWith).size()), c.endsWith) << text;
        // None of these account types may lead to the sign-in page. That is the path of type 2,
        // covered by the next test.
        EXPECT_TRUE(browser->opened.empty());
        engine::DestroyImmediate(m.GetGameObject());
    }
}

// With account type 2 a refused login opens the sign-in page instead of queuing an error. When the
// user comes back without signing in, the graph takes the "toTitle" trigger.
TEST_F(HomeStartupTest, ALinkedAccountSignsInAgainAndGoesBackToTheTitle) {
    MakeAnonymousUser();
    sandbox::Fault loginFails;
    loginFails.status = 400;
    server->Faults().Set("/api/login", loginFails);
    sandbox::Fault linked;
    linked.status = 200;
    linked.body = R"({"message": "ok", "account_type": 2})";
    server->Faults().Set("/api/user/info", linked);
    browser->visitOnOpen = false;  // the user leaves the sign-in page without signing in
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Login"));
    // Login is the start state, so waiting for its name alone proves little. The opened page shows
    // that the refusal and the account type have been handled.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return !browser->opened.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(m.CurrentStateName(), "Login") << "it waits for the sign-in";
    // Plays the app going to the background for the browser and returning. The return without a
    // finished sign-in is what ends the wait in Login.
    flow->OnApplicationPause(true);
    flow->OnApplicationPause(false);
    ASSERT_TRUE(RunTo(m, "BackToTitle")) << m.CurrentStateName();
    // Coming back must not open the page a second time.
    EXPECT_EQ(browser->opened.size(), 1u);
    EXPECT_NE(LastErrorText().find("ステータスコード:0001"), std::string::npos)
        << "no message for the sign-in";
}

// Tries stored pairs of character and avatar id. 5 with 1 is rejected before any request and the
// stored choice falls back to its defaults; 2 with 1 and 5 with 3 are accepted and sent.
TEST_F(HomeStartupTest, AnInconsistentStoredCharacterIsResetAndReportedWithoutAsking) {
    struct Case {
        int characterId, avatarId;
        bool sent;
    };
    const Case cases[] = {{5, 1, false}, {2, 1, true}, {5, 3, true}};
    MakeAnonymousUser();
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.characterId) + "/" + std::to_string(c.avatarId));
        // The accepted cases wait for a count of exactly 1. Without clearing, the third case would
        // be satisfied at once by the second case's request.
        server->ClearRequests();
        prefs.CharacterId().SetValue(c.characterId);
        prefs.AvatarId().SetValue(c.avatarId);
        // Differs from the default of 1, so the check further down can tell a reset from an
        // untouched value.
        prefs.VrmAssetId().SetValue(9);
        auto& m = Graph(3);
        if (c.sent) {
            EXPECT_TRUE(app.RunUntilRealtime([&] { return Count("GET", "/api/characterAssets") == 1; },
                                             std::chrono::seconds(10)));
        } else {
            ASSERT_TRUE(RunTo(m, "ErrorShown"));
            EXPECT_EQ(Count("GET", "/api/characterAssets"), 0);
            const std::string text = LastErrorText();
            // 14 is the length of the expected code. Its last part is 999 here, where a request
            // that was sent and failed would show its HTTP status.
            EXPECT_EQ(text.substr(text.size() - 14), "1002-24101-999") << text;
            EXPECT_EQ(prefs.CharacterId().GetValue(), 2);
            EXPECT_EQ(prefs.VrmAssetId().GetValue(), 1);
            EXPECT_EQ(prefs.AvatarId().GetValue(), 1);
            EXPECT_EQ(prefs.GroupType().GetValue(), 1);
        }
        // Called for its side effect: it takes a message the case may have queued off the queue,
        // so that the next case does not read it as its own.
        LastErrorText();
        engine::DestroyImmediate(m.GetGameObject());
    }
}

// The middle part of the code tells the requests apart (24102 characters, 24101 character assets,
// 24103 news) and the last part is the HTTP status. Each case enters the road directly at the
// state that sends its request.
TEST_F(HomeStartupTest, FailedDataRequestsCarryTheirRequestNumber) {
    struct Case {
        const char* path;
        int start;
        const char* endsWith;
    };
    const Case cases[] = {{"/api/characters", 2, "1002-24102-500"},
                          {"/api/characterAssets", 3, "1002-24101-404"},
                          {"/api/news", 4, "1002-24103-503"}};
    // Paired with the cases by position, so the two lists must keep the same order and length: the
    // first case fails with 500 and expects "-500".
    const int statuses[] = {500, 404, 503};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Removes the previous case's fault, leaving one failing path at a time.
        server->Faults().ClearAll();
        sandbox::Fault fails;
        fails.status = statuses[i++];
        server->Faults().Set(c.path, fails);
        auto& m = Graph(c.start);
        ASSERT_TRUE(RunTo(m, "ErrorShown")) << m.CurrentStateName();
        const std::string text = LastErrorText();
        EXPECT_EQ(text.substr(text.size() - std::string(c.endsWith).size()), c.endsWith) << text;
        engine::DestroyImmediate(m.GetGameObject());
    }
}

// The road reaches Menu while the dialogue is still open. Passing the notice state sets the
// preference from 1 to 0, and a later visit reads that and sends no HEAD request.
TEST_F(HomeStartupTest, TheNoticePageIsShownOncePerAppStartAndTheFlowDoesNotWaitForIt) {
    WriteNoticePage();
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Menu")) << m.CurrentStateName();
    EXPECT_EQ(Count("HEAD", "/assets/Event/notice.html"), 1);
    // The fallback of 1 matters: a key that was never written would read as 1 and fail the check.
    EXPECT_EQ(engine::Preferences::GetInt(ShowWebView::STARTUP_SHOW_INFO_KEY, 1), 0);
    auto& dialogue = Dialogue();
    ASSERT_TRUE(dialogue.GetGameObject()->ActiveInHierarchy()) << "the dialogue is still open on the menu";
    auto* view = dialogue.GetGameObject()->GetComponentInChildren<engine::web::WebView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    auto* close = dialogue.GetDialogButton1();
    ASSERT_NE(close, nullptr);
    close->PushButton();
    // Gives the app a frame to act on the pressed button before the view is checked.
    app.StepFrames(1);
    EXPECT_FALSE(view->IsShown()) << "閉じる hides the page";

    // A second visit in the same app start passes at once.
    server->ClearRequests();
    engine::DestroyImmediate(m.GetGameObject());
    // Enters directly at the Notice state, so the second visit needs no login or data requests.
    auto& again = Graph(8);
    ASSERT_TRUE(RunTo(again, "Menu"));
    EXPECT_EQ(Count("HEAD", "/assets/Event/notice.html"), 0);
}

// The page does not exist at first, so the HEAD request finds nothing and the dialogue stays
// hidden, yet the preference is still cleared. Writing the page afterwards shows that the second
// visit is stopped by the preference and not by the absent file.
TEST_F(HomeStartupTest, AMissingNoticePageShowsNothingAndIsNotOfferedAgain) {
    auto& m = Graph(8);
    ASSERT_TRUE(RunTo(m, "Menu"));
    EXPECT_EQ(Count("HEAD", "/assets/Event/notice.html"), 1);
    EXPECT_FALSE(Dialogue().GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(engine::Preferences::GetInt(ShowWebView::STARTUP_SHOW_INFO_KEY, 1), 0);
    WriteNoticePage();
    engine::DestroyImmediate(m.GetGameObject());
    auto& again = Graph(8);
    ASSERT_TRUE(RunTo(again, "Menu"));
    // The request list is not cleared between the visits, so 1 is the total of both.
    EXPECT_EQ(Count("HEAD", "/assets/Event/notice.html"), 1) << "not asked again in this app start";
}

TEST_F(HomeStartupTest, TheCharacterLoadWaitsForTheViewport) {
    auto& m = Graph();
    // Set before any frame runs, so the first load call already finds it false.
    viewport->reportLoad = false;
    ASSERT_TRUE(RunTo(m, "Load"));
    // Extra frames give the graph a chance to move on wrongly. The count below also shows that it
    // does not repeat the load call while waiting.
    app.StepFrames(10);
    EXPECT_EQ(m.CurrentStateName(), "Load") << "no load reported yet";
    EXPECT_EQ(viewport->makes, 1);
    viewport->reportLoad = true;
    // Stands in for the late completion: the call raises the event that the Load state is waiting
    // for. The null models are harmless because the recording viewport only compares them with
    // null.
    viewport->MakeCharacterVrmByDisplayCharacterVrm(nullptr, viewport->shownCostume);
    ASSERT_TRUE(RunTo(m, "Menu"));
}

TEST_F(HomeStartupTest, LeavingTheHomeSceneDestroysTheCharacterAndClearsTheHomeData) {
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Menu"));
    // Moves the menu away from Home first, so that the final check can only pass if the way out
    // resets it.
    HomeDataProvider::Instance().SetHomeMenuType(HomeMenuType::InstanceForMenu());
    m.SendTrigger("leave");
    ASSERT_TRUE(RunTo(m, "Left")) << m.CurrentStateName();
    EXPECT_EQ(viewport->GetCharacterVrm(), nullptr);
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsHome()) << "the next visit starts on Home";
}

// In the CheckSelectedBg graph, "nextState" leads to Kept and "bgSelected" to Picked, so the state
// reached tells which decision was made.
TEST_F(HomeStartupTest, TheBackgroundCheckKeepsAnOwnedBackgroundAndOtherwisePicksTheFirstOwnedOne) {
    auto& road = Graph();
    // The road is run first because the models below are built from the data it fetches.
    ASSERT_TRUE(RunTo(road, "Menu"));
    auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    ASSERT_TRUE(models);
    const auto& owned = models->GetBackGroundAssets();
    ASSERT_GE(owned.size(), 2u) << "the sample character owns backgrounds";
    const AssetPtr first = owned.front().GetAsset();
    // The kept case uses the second background because the first is also what a fresh pick would
    // give.
    const AssetPtr second = owned[1].GetAsset();
    // Takes its type and override hash from an owned background but has another id, so a match on
    // those two alone would wrongly count it as owned.
    const AssetPtr notOwned = std::make_shared<Asset>(second->GetAssetType(), 0, 987654, "", "", "", "", 0,
                                                      std::nullopt, second->GetOverrideAssetHash());

    struct Case {
        const char* name;
        AssetPtr current;
        const char* ends;
    };
    const Case cases[] = {{"an owned background", second, "Kept"},
                          {"a background the character does not own", notOwned, "Picked"},
                          {"no background yet", nullptr, "Picked"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommonDataProvider::Instance().SetCurrentBackgroundAsset(c.current);
        auto* m = engine::GameObject::Create("BgCheck")->AddComponent<engine::StateMachine>();
        // The slots tie the state's two outputs to graph variables, which is how the test can read
        // the picked asset and its list entry afterwards.
        m->LoadGraph(json::parse(R"({
          "variables": [{"name": "bg", "type": "Asset"},
                        {"name": "bgEntry", "type": "PlayerObtainedCharacterAssetForListView"}],
          "states": [
            {"id": 1, "name": "Check", "class": "CheckSelectedBg", "links": {"nextState": 2, "bgSelected": 3},
             "slots": {"selectedAsset": "bg", "selectedAssetForListView": "bgEntry"}},
            {"id": 2, "name": "Kept", "class": "HomeTestRest"},
            {"id": 3, "name": "Picked", "class": "HomeTestRest"}
          ]
        })"),
                     "background check");
        ASSERT_TRUE(RunTo(*m, c.ends)) << m->CurrentStateName();
        // Only a pick has to fill the variables. Both must point to the same asset, the first
        // owned one.
        if (std::string(c.ends) == "Picked") {
            const auto& bg = m->Graph()->GetVariable<AssetPtr>("bg");
            ASSERT_TRUE(bg);
            EXPECT_EQ(bg->GetAssetId(), first->GetAssetId());
            const auto& entry = m->Graph()->GetVariable<PlayerObtainedCharacterAssetForListView>("bgEntry");
            ASSERT_FALSE(entry.IsEmpty());
            EXPECT_EQ(entry.GetAsset()->GetAssetId(), first->GetAssetId());
        }
        engine::DestroyImmediate(m->GetGameObject());
    }
}

// Saves a character of the second group and checks that it goes to the Bright preferences, leaving
// the first group's choice alone.
TEST_F(HomeStartupTest, AChosenCharacterIsStoredForItsGroup) {
    auto& road = Graph();
    ASSERT_TRUE(RunTo(road, "Menu"));
    auto& data = CommonDataProvider::Instance();
    std::shared_ptr<Character> second;
    for (const auto& c : data.Characters->GetList()) {
        // Takes the first match in list order; later ones are skipped once it is set.
        if (!second && c->OfficeType().IsMan()) second = c;  // office 2: the second group
    }
    ASSERT_TRUE(second) << "the sample list has a character of the second group";
    const auto costume = CharacterVrmList::InstanceByCharacter(*second)->GetDefaultAsset();
    ASSERT_TRUE(costume);

    auto* m = engine::GameObject::Create("SaveChoice")->AddComponent<engine::StateMachine>();
    m->LoadGraph(json::parse(R"({
      "variables": [{"name": "chosen", "type": "Character"}, {"name": "costume", "type": "Asset"}],
      "states": [
        {"id": 1, "name": "Save", "class": "SaveDisplayCharacterToPrefs", "links": {"nextState": 2},
         "slots": {"selectedCharacter": "chosen", "selectedCharacterVrmAsset": "costume"}},
        {"id": 2, "name": "Saved", "class": "HomeTestRest"}
      ]
    })"),
                 "save choice");
    // The variables are declared by the loaded graph, so they are filled after LoadGraph() and
    // before the first frame lets the Save state read them.
    m->Graph()->SetVariable<std::shared_ptr<Character>>("chosen", second);
    m->Graph()->SetVariable<AssetPtr>("costume", costume);
    ASSERT_TRUE(RunTo(*m, "Saved"));
    auto& prefs = data.PrefsDataProvider().DisplayCharacter();
    EXPECT_EQ(prefs.BrightCharacterId().GetValue(), second->CharacterId());
    EXPECT_EQ(prefs.BrightVrmAssetId().GetValue(), costume->GetAssetId());
    // This 2 is a group number, while the 2 on the next line is a character id, the default choice
    // of the first group.
    EXPECT_EQ(prefs.GroupType().GetValue(), 2);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 2) << "the first group keeps its own choice";
}

// The home graph as it ships: the start-up road to the main panel's listener (here without the
// scene's canvas), then the way out to the camera and AR scenes through the menu switch.
TEST_F(HomeStartupTest, TheShippedHomeGraphStartsUpAndLeavesForTheShootingScenes) {
    struct Case {
        HomeMenuType menu;
        const char* loadState;
        const char* scene;
    };
    const Case cases[] = {{HomeMenuType::InstanceForCameraScene(), "LoadCameraScene", "Camera"},
                          {HomeMenuType::InstanceForArScene(), "LoadARScene", "AR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        auto* go = engine::GameObject::Create("HomeFSM");
        auto* m = go->AddComponent<engine::StateMachine>();
        ASSERT_TRUE(m->LoadGraphFile("Home/States/HomeFSM"));
        ErrorStateSender::Instance().SetTargetStateMachine(m);
        ASSERT_TRUE(RunTo(*m, "HomeIdleEventListener")) << m->CurrentStateName();
        EXPECT_EQ(viewport->makes, 1);
        // Has to be set before the trigger, since the menu switch chooses its way by this value.
        HomeDataProvider::Instance().SetHomeMenuType(c.menu);
        m->SendTrigger("pushHomeMenu");
        // The shooting scene may not be there to load; what counts is that it was asked for.
        const std::string asked = std::string("LoadScene(\"") + c.scene + "\")";
        ASSERT_TRUE(app.RunUntilRealtime(
            [&] { return engine::SceneManager::ActiveSceneName() == c.scene || app.Logs().Contains(asked); },
            std::chrono::seconds(10)));
        if (engine::SceneManager::ActiveSceneName() == c.scene)
            break;  // the scene replaced the test's objects
        EXPECT_EQ(m->CurrentStateName(), c.loadState);
        // The viewport is shared by both cases, so its count starts again for the next machine's
        // single load.
        viewport->makes = 0;
        engine::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace mirova::signintest
