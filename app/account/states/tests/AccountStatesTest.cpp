/*
 * Drives the account states through a real state machine, a fake browser and a sandbox server, and
 * judges a run mainly by the state where the graph comes to rest. The fixture registers the
 * classes, points MirovaWebApi at its own HTTP client, and offers helpers that build the link
 * graph at a chosen start state and step the app until a named state is current. Sign-in results
 * pass from state to state through graph variables bound by slots, while the login, the pending
 * deeplink and the debug options live outside the graph, so they carry over from one graph to the
 * next within a test.
 */
#include <gtest/gtest.h>

#include "app/account/signin/tests/SignInFixture.h"
#include "app/account/states/RegisterAccountComponents.h"
#include "app/account/states/RequestDeleteAccount.h"
#include "app/frame/DebugOptions.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"

namespace mirova::signintest {
namespace {

using nlohmann::json;

// Overrides nothing, and its graph entries have no links, so the machine stays put on entry and a
// test can read which way out was taken.
class RestState : public engine::State {};

// The linking road of the title and home graphs, with a resting state after each way out.
constexpr const char* kLinkGraph = R"({
  "variables": [
    {"name": "idToken", "type": "string"}, {"name": "jwks", "type": "string"},
    {"name": "userInfo", "type": "string"}, {"name": "accountType", "type": "int", "value": -1},
    {"name": "isSuccess", "type": "bool", "value": true}
  ],
  "states": [
    {"id": 1, "name": "CheckLoggedIn", "class": "CheckLoggedIn", "links": {"alreadyLoggedIn": 10, "needLogIn": 2}},
    {"id": 2, "name": "Ask", "class": "SNSConnectivityDialog", "links": {"nextState": 3, "cancelState": 11}},
    {"id": 3, "name": "LogIn", "class": "LogInVellAccount", "links": {"logInSuccess": 4, "logInFail": 12},
     "slots": {"id_token": "idToken", "jwks": "jwks", "user_info": "userInfo"}},
    {"id": 4, "name": "CheckUser", "class": "CheckAnonymousUser",
     "links": {"anonymousIdState": 5, "mirovaOnlyState": 5, "mirovaWithVellAccountState": 13, "failuerState": 12},
     "slots": {"isSuccessFlexible": "isSuccess", "accountTypeFlexible": "accountType"}},
    {"id": 5, "name": "Connect", "class": "ConnectVellAccount", "links": {"successState": 14, "errorState": 12},
     "slots": {"isSuccessFlexible": "isSuccess", "accountTypeFlexible": "accountType", "id_tokenFlexible": "idToken",
               "jwksFlexible": "jwks", "user_infoFlexible": "userInfo"}},
    {"id": 6, "name": "Prepare", "class": "PrepareVellAccountConnectParameter",
     "links": {"accountConnectAfterState": 4, "logInFail": 12},
     "slots": {"id_token": "idToken", "jwks": "jwks", "user_info": "userInfo"}},
    {"id": 10, "name": "AlreadyIn", "class": "AccountTestRest"},
    {"id": 11, "name": "Cancelled", "class": "AccountTestRest"},
    {"id": 12, "name": "Failed", "class": "AccountTestRest"},
    {"id": 13, "name": "AlreadyLinked", "class": "AccountTestRest"},
    {"id": 14, "name": "Linked", "class": "AccountTestRest"}
  ]
})";

// Some of what these tests touch is process-wide (the web API's client and cache, the debug
// options), so SetUp puts it in a known state and TearDown detaches it again.
class AccountStatesTest : public SignInTest {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterTitleComponents();
        RegisterAccountComponents();
        // kLinkGraph refers to its states by class name, so this name must be registered before
        // Graph() loads the text, and must match it exactly.
        engine::StateRegistry::Register<RestState>("AccountTestRest");
        SignInTest::SetUp();
        // A user cached by an earlier test would otherwise change which link CheckLoggedIn or
        // CheckAnonymousUser takes.
        MirovaWebApi::ResetCacheForTests();
        client = std::make_unique<engine::net::HttpClient>();
        MirovaWebApi::SetClient(client.get());
        // LoginCheckAndTheDebugOption ends with isDebugVellAccount still on, so both options are
        // reset here before each test.
        DebugOptions::Current().isDebugVellAccount = false;
        DebugOptions::Current().isDebugVellAccountLoggedIn = false;
    }
    void TearDown() override {
        // MirovaWebApi was given a raw pointer, so it has to let go of the client before the
        // client is destroyed.
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        MirovaWebApi::ResetCacheForTests();
        SignInTest::TearDown();
    }

    // Builds a new object and machine on each call, with fresh variables. The start id replaces
    // the front of the road: 1 begins at the login check, 3 at LogIn, 4 at CheckUser, 5 at Connect
    // and 6 at Prepare. An earlier machine lives on unless the test destroys it.
    engine::StateMachine& Graph(int start = 1) {
        json graph = json::parse(kLinkGraph);
        graph["start"] = start;
        auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "link graph");
        return *m;
    }

    // Steps the app until the named state is current, for at most ten seconds. A wrong turn
    // therefore shows up as a wait of that length followed by a failed assertion.
    bool RunTo(engine::StateMachine& m, const std::string& state) {
        return app.RunUntilRealtime([&] { return m.CurrentStateName() == state; }, std::chrono::seconds(10));
    }

    // Both callbacks set the flag, so a refused request ends the wait as well, and the user id
    // then decides whether it worked. The assertion returns only from this helper and does not
    // stop the test that called it.
    void MakeAnonymousUser() {
        bool done = false;
        auto task = MirovaWebApi::SendRequestAsync(std::make_shared<RequestAnonymous>(
            [&](const auto&) { done = true; }, [&](const auto&) { done = true; }));
        app.RunUntilRealtime([&] { return done; }, std::chrono::seconds(10));
        ASSERT_FALSE(MirovaWebApi::AnonymousUserId().empty());
    }

    // The tests call this one frame after Ask becomes current, when the dialogue's buttons can be
    // pushed.
    ModalScreenDialogue& Dialogue() {
        auto* canvas = CommonDialogueCanvasBehaviour::Instance(false);
        EXPECT_NE(canvas, nullptr);
        return *canvas->GetModalScreenDialogue();
    }

    // The platform hands the browser's return to the app.
    void ReturnFromBrowser() {
        // An empty value means the browser has no return to hand over, so the test must have
        // opened the sign-in page first.
        ASSERT_FALSE(browser->lastReturn.empty());
        DeeplinkManager::DeeplinkEmulated(browser->lastReturn);
    }

    std::unique_ptr<engine::net::HttpClient> client;
};

// Walks the whole road by state id: 1, 2, 3, 4, 5 and then 14. The user pushes the second button
// in Ask, and the browser's return carries LogIn onward.
TEST_F(AccountStatesTest, TheLinkingRoadSignsInAndLinksTheAccountOnTheServer) {
    MakeAnonymousUser();
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Ask"));
    app.StepFrames(1);
    auto* connect = Dialogue().GetDialogButton2();
    ASSERT_NE(connect, nullptr);
    connect->PushButton();
    ASSERT_TRUE(RunTo(m, "LogIn"));
    app.StepFrames(1);
    ASSERT_EQ(browser->opened.size(), 1u) << "the sign-in page opened";
    ReturnFromBrowser();
    ASSERT_TRUE(RunTo(m, "Linked")) << m.CurrentStateName();

    EXPECT_TRUE(m.Graph()->GetVariable<bool>("isSuccess"));
    // The graph starts accountType at -1, so 0 proves that CheckUser wrote it through its slot.
    EXPECT_EQ(m.Graph()->GetVariable<int>("accountType"), 0) << "an anonymous user before the link";
    EXPECT_TRUE(MirovaWebApi::IsLogin());
    const auto link = Received("/api/user");
    ASSERT_FALSE(link.empty());
    const auto& form = link.back().form;
    EXPECT_EQ(form.at("birthdate"), "1900-01");
    // LogIn stored the token in the graph variable and Connect read it from there, so equal values
    // show that both slots are bound to the same variable.
    EXPECT_EQ(form.at("id_token"), m.Graph()->GetVariable<std::string>("idToken"));
    EXPECT_EQ(form.at("jwks"), server->Idp().JwksJson());
    EXPECT_EQ(json::parse(form.at("user_info"))["sub"], "sandbox-user-1");
    EXPECT_FALSE(DeeplinkManager::isLaunchDeeplink()) << "the used link is cleared";

    // The same road again: the user is registered now.
    auto& again = Graph();
    // This graph has fresh variables, so the answer comes from the login kept outside it.
    ASSERT_TRUE(RunTo(again, "AlreadyIn"));
}

TEST_F(AccountStatesTest, ALinkTheServerRefusesEndsInTheErrorLink) {
    MakeAnonymousUser();
    // Starting at Connect skips LogIn and CheckUser, so the test fills the three variables that
    // LogIn's slots would have set, before RunTo steps the app.
    auto& m = Graph(5);
    // A made-up token in place of a sign-in's: the server checks it against its ID service.
    m.Graph()->SetVariable<std::string>("idToken", "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln");
    m.Graph()->SetVariable<std::string>("jwks", server->Idp().JwksJson());
    m.Graph()->SetVariable<std::string>("userInfo", R"({"sub":"x"})");
    ASSERT_TRUE(RunTo(m, "Failed"));
    // The flag starts as true in the graph, so false shows that Connect wrote its failure.
    EXPECT_FALSE(m.Graph()->GetVariable<bool>("isSuccess"));
    EXPECT_FALSE(MirovaWebApi::IsLogin());
}

TEST_F(AccountStatesTest, NoThanksAndComingBackWithoutSigningInEachLeaveOnce) {
    auto& m = Graph();
    ASSERT_TRUE(RunTo(m, "Ask"));
    app.StepFrames(1);
    auto* no = Dialogue().GetDialogButton1();
    ASSERT_NE(no, nullptr);
    no->PushButton();
    // The second push comes before any frame has run. The history must still hold a single
    // cancelState step, and the three extra frames below give a late second one time to appear.
    no->PushButton();
    ASSERT_TRUE(RunTo(m, "Cancelled"));
    app.StepFrames(3);
    int cancelled = 0;
    for (const auto& h : m.History()) {
        if (h.via == "cancelState") ++cancelled;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(browser->opened.empty());

    // The page opens but nobody signs in, so the pause and resume below stand for a user who comes
    // back empty-handed.
    browser->visitOnOpen = false;
    auto& login = Graph(3);
    ASSERT_TRUE(RunTo(login, "LogIn"));
    app.StepFrames(1);
    ASSERT_EQ(browser->opened.size(), 1u);
    FlowVellAccountLogin::Instance()->OnApplicationPause(true);
    FlowVellAccountLogin::Instance()->OnApplicationPause(false);
    ASSERT_TRUE(RunTo(login, "Failed"));
    // Another resume after LogIn has already left must not move the graph again.
    FlowVellAccountLogin::Instance()->OnApplicationPause(false);
    app.StepFrames(2);
    EXPECT_EQ(login.CurrentStateName(), "Failed");
}

TEST_F(AccountStatesTest, ALoginStateDoesNotSeeAReturnThatArrivedBeforeIt) {
    MakeAnonymousUser();
    browser->visitOnOpen = true;
    // A sign-in started, and its return reached the app before the graph got there (as when the
    // return resumed the app on the title).
    FlowVellAccountLogin::OpenAuthWebBrowser();
    ReturnFromBrowser();
    ASSERT_TRUE(DeeplinkManager::isLaunchDeeplink());

    // LogInVellAccount does not see a return that came before it began.
    browser->visitOnOpen = false;
    auto& login = Graph(3);
    ASSERT_TRUE(RunTo(login, "LogIn"));
    // Gives LogIn a few frames in which it could wrongly act on the old return.
    app.StepFrames(3);
    EXPECT_EQ(login.CurrentStateName(), "LogIn");
    engine::DestroyImmediate(login.GetGameObject());

    auto& prepare = Graph(6);
    // Prepare leaves by logInFail here. In the next test, where no other sign-in starts in
    // between, the same start state reaches Linked.
    ASSERT_TRUE(RunTo(prepare, "Failed")) << "the login state started a new sign-in; the old state is gone";
    (void)prepare;
}

// The sign-in runs without any graph, then Prepare turns the pending return into the three
// variables, and the road continues through states 4, 5 and 14.
TEST_F(AccountStatesTest, ThePreparingStateLinksWithTheLatestReturn) {
    MakeAnonymousUser();
    FlowVellAccountLogin::OpenAuthWebBrowser();
    ReturnFromBrowser();
    auto& m = Graph(6);
    ASSERT_TRUE(RunTo(m, "Linked")) << m.CurrentStateName();
    EXPECT_TRUE(MirovaWebApi::IsLogin());

    // Without a pending return it fails at once.
    auto& none = Graph(6);
    // The first graph used up the return, so a second one at the same start state finds none.
    ASSERT_TRUE(RunTo(none, "Failed"));
}

TEST_F(AccountStatesTest, LoginCheckAndTheDebugOption) {
    struct Case {
        bool debug, debugLoggedIn;
        const char* expected;
    };
    // The logged-in option counts only while the debug option is on: {false, true} still ends in
    // Ask, because no user has logged in.
    const Case cases[] = {{false, true, "Ask"}, {true, true, "AlreadyIn"}, {true, false, "Ask"}};
    for (const auto& c : cases) {
        DebugOptions::Current().isDebugVellAccount = c.debug;
        DebugOptions::Current().isDebugVellAccountLoggedIn = c.debugLoggedIn;
        auto& m = Graph();
        // The message prints the two flags, so "10" names the case with debug on and logged-in
        // off.
        EXPECT_TRUE(RunTo(m, c.expected)) << c.debug << c.debugLoggedIn;
        engine::DestroyImmediate(m.GetGameObject());
    }
}

TEST_F(AccountStatesTest, TheUserCheckFollowsTheAccountTypeAndFailures) {
    MakeAnonymousUser();
    auto& anon = Graph(4);
    ASSERT_TRUE(RunTo(anon, "Connect"));
    EXPECT_EQ(anon.Graph()->GetVariable<int>("accountType"), 0);
    EXPECT_TRUE(anon.Graph()->GetVariable<bool>("isSuccess"))
        << "an anonymous user leaves the flag as it was";
    engine::DestroyImmediate(anon.GetGameObject());

    sandbox::Fault f;
    // The reply succeeds as HTTP but carries an account type the check does not accept, so
    // CheckUser must take failuerState and clear the flag. The fault applies to one request.
    f.status = 200;
    f.body = R"({"message":"ok","account_type":7})";
    f.times = 1;
    server->Faults().Set("/api/user/info", f);
    auto& odd = Graph(4);
    ASSERT_TRUE(RunTo(odd, "Failed"));
    EXPECT_FALSE(odd.Graph()->GetVariable<bool>("isSuccess"));
}

// Nothing is sent: the request is only built, and the answer is handed to Response directly. The
// base address ends in a slash and the path is appended to it.
TEST_F(AccountStatesTest, TheDeleteAccountRequest) {
    RequestDeleteAccount request(nullptr, nullptr);
    const auto http = request.GenerateWebRequest("http://127.0.0.1:1/api/");
    EXPECT_EQ(http.url, "http://127.0.0.1:1/api/delete/user");
    EXPECT_EQ(http.method, engine::net::HttpMethod::Delete);
    EXPECT_FALSE(request.IsAnonymousRequest());
    bool result = false;
    RequestDeleteAccount answered([&](bool ok) { result = ok; }, nullptr);
    answered.Response(200, std::nullopt);
    EXPECT_TRUE(result);
}

}  // namespace
}  // namespace mirova::signintest
