/*
 * Plays the home menu and its panels as a user would, on the real canvas templates and against the
 * sandbox server. The fixture sets up the canvases and the web client, and a test loads a small
 * state graph whose resting states show which link was followed. Taps enter through the event
 * system and take effect as frames are stepped. Results are read from the graph's current state,
 * the dialogues, the recorded navigation events and the server's request log. Server replies take
 * real time, so those tests wait for a message instead of counting frames.
 */
#include <gtest/gtest.h>

#include "app/account/CredentialManager.h"
#include "app/account/signin/tests/SignInFixture.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/License.h"
#include "app/frame/PrivacyPolicy.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/TermsOfUse.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/states/HomeMenuIdleEventListener.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/home/views/HelpDetailDialogue.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewDeleteCache.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/home/views/HomeViewLicense.h"
#include "app/home/views/HomeViewManagementAccount.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewPrivacyPolicy.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "app/home/views/HomeViewSupport.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "app/home/views/VolumeSlider.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/HelpSubContentData.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/Instantiate.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova::signintest {
namespace {

using nlohmann::json;
using L = HomeMenuIdleEventListener;

// Does nothing and follows no link, so the graph stays where it arrived until a trigger moves it
// and a test can read the state's name.
class MenuRest : public engine::State {};

// The menu listener with a resting state behind each of its links, and triggers that bring the
// graph back to the menu or mark the way to the title.
json MenuGraph() {
    // The accountType variable is bound to the listener's field, so a test sets the account type
    // here and reads back what the listener wrote. No link leads to states 20 and 21; they are
    // reached through the triggers "error" and "toTitle".
    return json::parse(R"({
      "name": "HomeFSM",
      "start": 1,
      "variables": [{"name": "accountType", "type": "int"}],
      "states": [
        {"id": 1, "name": "Menu", "class": "HomeMenuIdleEventListener",
         "fields": {"accountTypeParameter": {"variable": "accountType"}},
         "links": {"managementAccountChanged": 2, "volumeChanged": 3, "helpChanged": 4,
                   "vellAccountConnectState": 5}},
        {"id": 2, "name": "ManagementAccount", "class": "MenuTestRest"},
        {"id": 3, "name": "Volume", "class": "MenuTestRest"},
        {"id": 4, "name": "Help", "class": "MenuTestRest"},
        {"id": 5, "name": "Connect", "class": "MenuTestRest"},
        {"id": 20, "name": "ErrorShown", "class": "MenuTestRest"},
        {"id": 21, "name": "Title", "class": "MenuTestRest"}
      ],
      "triggers": {"menu": 1, "error": 20, "toTitle": 21}
    })");
}

// Each test gets a new fixture object, while the web API, the home data and the navigator outlive
// it. SetUp and TearDown therefore both reset the API cache and the home data, so that one test's
// values don't reach the next.
class HomeMenuListenerTest : public SignInTest {
protected:
    // Registration comes first: the templates and graphs loaded later refer to components and
    // states that must be known by then. A failed assertion here ends SetUp, and the test body is
    // then not run.
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterHomeComponents();
        RegisterHomeViewsComponents();
        RegisterHomeStatesComponents();
        // The registered name differs from the class name; graphs must write "MenuTestRest" in
        // their "class" entries.
        engine::StateRegistry::Register<MenuRest>("MenuTestRest");
        SignInTest::SetUp();
        // Tap aims at screen positions, so the screen gets a fixed size before the canvases are
        // created.
        engine::Screen::SetSize(1080, 1920);
        MirovaWebApi::ResetCacheForTests();
        client = std::make_unique<engine::net::HttpClient>();
        // The API is given a plain pointer and the fixture keeps ownership, so the client has to
        // outlive this setting.
        MirovaWebApi::SetClient(client.get());
        HomeDataProvider::Destroy();
        // The callback writes to this fixture's list, so the subscription must end before the
        // fixture does.
        sentSubscription = engine::UiNavigator::Current().OnEventSent().Subscribe(
            [this](const std::string& e) { sent.push_back(e); });
        auto* home = engine::Resources::Load<engine::Template>("Home/Views/HomeCanvas");
        ASSERT_NE(home, nullptr);
        engine::Instantiate(*home);
        auto* dialogues = engine::Resources::Load<engine::Template>("Common/UI/CommonDialogueCanvas");
        ASSERT_NE(dialogues, nullptr);
        engine::Instantiate(*dialogues);
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetHomeViewMenu();
        ASSERT_NE(menu, nullptr);
        // MenuGraph starts directly in the listener and has no state that shows the menu, so the
        // panel is made active by hand.
        menu->GetGameObject()->SetActive(true);
        common = CommonDialogueCanvasBehaviour::Find("test");
        ASSERT_NE(common, nullptr);
        app.StepFrames(1);
    }
    // Takes things down in dependency order: the event callback goes first because it points at
    // this object, and the API lets go of the client before the client is destroyed.
    void TearDown() override {
        sentSubscription.Dispose();
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        MirovaWebApi::ResetCacheForTests();
        HomeDataProvider::Destroy();
        SignInTest::TearDown();
    }

    // Starts a menu graph with the given account type and returns its machine once the listener is
    // current. The variable can be set only after loading, when the graph exists, and is set
    // before the first frame so that the listener begins with it.
    engine::StateMachine& Graph(int accountType) {
        auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(MenuGraph(), "home menu");
        m->Graph()->SetVariable<int>("accountType", accountType);
        // Makes this machine the target of the error sender, so that what is sent there arrives in
        // the graph under test.
        ErrorStateSender::Instance().SetTargetStateMachine(m);
        app.StepFrames(2);
        EXPECT_EQ(m->CurrentStateName(), "Menu");
        return *m;
    }

    // A press and release at the centre of a control, delivered in the next frame.
    void Tap(engine::Component* target) {
        // An assertion in a helper returns from the helper alone: the test is marked as failed,
        // but its body goes on after the call.
        ASSERT_NE(target, nullptr);
        // Brings the layout up to date first, since a panel may have been shown or changed since
        // the last frame and the position would be stale.
        engine::Canvas::ForceUpdateCanvases();
        auto* rect = dynamic_cast<engine::RectTransform*>(target->GetTransform());
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->ScreenRect().Center();
        // The press is given by position, not by control, so the target must be active and
        // uncovered. Another panel lying over that point would receive it instead.
        engine::EventSystem::Current().PointerDown(0, at);
        engine::EventSystem::Current().PointerUp(0, at);
        app.StepFrames(1);
    }
    void Tap(const engine::Ref<engine::Button>& button) { Tap(button.Get()); }

    // A registered user linked to an external account, known on this device.
    void LinkedUser(bool linked = true) {
        // Builds the user directly in the server's store: an anonymous user is created,
        // authenticated to learn its row id, and then linked to an external subject. The id and
        // token returned by the linking become the login on this device.
        auto anonymous = server->Users().CreateAnonymous();
        auto who = server->Users().Authenticate(anonymous.id, anonymous.token);
        ASSERT_TRUE(who.has_value());
        MirovaWebApi::InitializeAnonymousAccount(anonymous.id, anonymous.token);
        auto registered = server->Users().LinkExternal(who->user.rowId, "subject-1");
        // Unlinking here leaves a user who is still registered and can log in but has no external
        // account, which makes a later unlink request fail.
        if (!linked) {
            ASSERT_TRUE(server->Users().UnlinkExternal(who->user.rowId));
        }
        MirovaWebApi::SetLoginId(registered.id);
        MirovaWebApi::SetLoginToken(registered.token);
        ASSERT_TRUE(MirovaWebApi::IsLogin());
    }

    GeneralDialogue& General() { return *common->GetGeneralDialogue(); }
    bool GeneralShown() { return General().GetGameObject()->ActiveInHierarchy(); }
    // A missing button or text gives a marker string, so a comparison fails with a readable value
    // instead of a null access.
    static std::string Label(DialogButtonBase* button) {
        auto* text = button ? button->GetGameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->GetText() : std::string("<no label>");
    }
    // Looks for an image on the button itself before its children. Without one the result is -1,
    // which matches no real opacity such as the 0.5 and 1.0 expected below.
    static float Alpha(DialogButtonBase* button) {
        auto* image = button->GetGameObject()->GetComponent<engine::Image>();
        if (!image) image = button->GetGameObject()->GetComponentInChildren<engine::Image>(true);
        return image ? image->GetColor().a : -1.0f;
    }
    // Unlike Label, this needs a button component on the object or below it; there is no fallback
    // for a missing one.
    static bool Pressable(DialogButtonBase* button) {
        return button->GetGameObject()->GetComponentInChildren<engine::Button>(true)->IsInteractable();
    }
    std::string Message() { return General().dialogueMainText->GetText(); }
    std::string Title() { return General().dialogueTitleText->GetText(); }
    bool WaitFor(const std::string& method, const std::string& path) {
        return app.RunUntilRealtime(
            [&] {
                for (auto& r : server->Requests())
                    if (r.method == method && r.path == path) return true;
                return false;
            },
            std::chrono::seconds(10));
    }
    // Counts exact matches of method and path over the server's whole log, so an expected 0 means
    // that no such request has arrived up to now.
    int CountRequests(const std::string& method, const std::string& path) {
        int n = 0;
        for (auto& r : server->Requests())
            if (r.method == method && r.path == path) ++n;
        return n;
    }
    // Asks for a visible dialogue as well as the text, because the text alone would also match a
    // hidden one. The limit is ten seconds of real time, as the reply doesn't arrive after a fixed
    // number of frames.
    bool WaitForMessage(const std::string& text) {
        return app.RunUntilRealtime([&] { return GeneralShown() && Message() == text; },
                                    std::chrono::seconds(10));
    }
    // Counts since the start of the test, or since the test last cleared the list.
    int Sent(const std::string& e) { return static_cast<int>(std::count(sent.begin(), sent.end(), e)); }

    std::unique_ptr<engine::net::HttpClient> client;
    HomeCanvas* canvas = nullptr;
    HomeViewMenu* menu = nullptr;
    CommonDialogueCanvasBehaviour* common = nullptr;
    // Navigation events in the order they were sent, repeats included.
    std::vector<std::string> sent;
    engine::Disposable sentSubscription;
};

TEST_F(HomeMenuListenerTest, PanelButtonsFollowTheirLinks) {
    struct Case {
        // A pointer to member lets the table name a button without a menu object; it is resolved
        // with menu->* when the case runs.
        engine::Ref<engine::Button> HomeViewMenu::*button;
        const char* state;
    };
    const Case cases[] = {{&HomeViewMenu::managementAccountButton, "ManagementAccount"},
                          {&HomeViewMenu::settingButton, "Volume"},
                          {&HomeViewMenu::helpButton, "Help"},
                          {&HomeViewMenu::accountConnectButton, "Connect"}};
    auto& m = Graph(1);
    // With false the connect button is shown in place of the disconnect button, which the last
    // case needs for its press.
    menu->SetVellAccountConnectButton(false);
    for (const auto& c : cases) {
        // The resting states have no links out, so each case returns to the menu through the
        // trigger.
        m.SendTrigger("menu");
        app.StepFrames(1);
        ASSERT_EQ(m.CurrentStateName(), "Menu");
        // A hidden panel takes no press, so the menu is made active again for every case.
        menu->GetGameObject()->SetActive(true);
        Tap(menu->*c.button);
        app.StepFrames(1);
        EXPECT_EQ(m.CurrentStateName(), c.state);
    }
    // Outside the menu state a press leads nowhere.
    Tap(menu->settingButton);
    app.StepFrames(1);
    // The last case ended in Connect. A subscription still alive after leaving the menu would have
    // moved the graph to Volume.
    EXPECT_EQ(m.CurrentStateName(), "Connect");
}

TEST_F(HomeMenuListenerTest, LegalTextsOpenSmallTopLeftWithAConfirmButton) {
    struct Case {
        engine::Ref<engine::Button> HomeViewMenu::*button;
        const char* title;
        std::string text;
    };
    const Case cases[] = {
        {&HomeViewMenu::licenseButton, "ライセンス", License().GetTextAsset()->Text()},
        {&HomeViewMenu::privacyPolicyButton, "プライバシーポリシー", PrivacyPolicy().GetTextAsset()->Text()},
        {&HomeViewMenu::termOfUseButton, "利用規約", TermsOfUse().GetTextAsset()->Text()}};
    auto& m = Graph(1);
    auto* info = common->GetInformationScrollDialogue();
    for (const auto& c : cases) {
        // No "menu" trigger is needed between the cases: these dialogues open over the menu state,
        // so the listener stays current and keeps reacting.
        Tap(menu->*c.button);
        app.StepFrames(1);
        ASSERT_TRUE(info->GetGameObject()->ActiveInHierarchy()) << c.title;
        EXPECT_EQ(info->dialogueTitleText->GetText(), c.title);
        // The whole legal text must appear unchanged inside one size tag. For a text "abc" the
        // dialogue holds "<size=10>abc</size>".
        EXPECT_EQ(info->dialogueMainText->GetText(), "<size=10>" + c.text + "</size>");
        EXPECT_EQ(info->dialogueMainText->Alignment(), engine::TextAnchor::UpperLeft);
        EXPECT_EQ(Label(info->GetDialogButton()), "確認");
        EXPECT_EQ(m.CurrentStateName(), "Menu");  // the declared links are not followed
        // Closes the dialogue before the next case, so that it can't cover the next menu button.
        Tap(info->GetDialogButton());
        app.StepFrames(1);
        EXPECT_FALSE(info->GetGameObject()->ActiveInHierarchy());
    }
}

TEST_F(HomeMenuListenerTest, AccountIdDialogueWaitsForItsButton) {
    Graph(1);
    Tap(menu->accountInfoButton);
    auto* modal = common->GetModalScreenDialogue();
    ASSERT_TRUE(modal->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(modal->dialogueTitleText->GetText(), "ミロヴァID情報");
    EXPECT_EQ(Label(modal->GetDialogButton1()), "確認");
    // 60 * 4 is 240 frames, or four seconds at the 60 frames a second these tests count with.
    app.StepFrames(60 * 4);  // longer than the automatic closing time
    EXPECT_TRUE(modal->GetGameObject()->ActiveInHierarchy());
    Tap(modal->GetDialogButton1());
    app.StepFrames(1);
    EXPECT_FALSE(modal->GetGameObject()->ActiveInHierarchy());
}

TEST_F(HomeMenuListenerTest, UnlinkingWithoutALoginSaysSoAndSendsNothing) {
    // The graph says account type 2, but LinkedUser is not called, so there is no login. The
    // listener has to notice this itself and answer with a message instead of a confirmation.
    auto& m = Graph(2);
    menu->SetVellAccountConnectButton(true);
    Tap(menu->accountDisconnectButton);
    ASSERT_TRUE(GeneralShown());
    EXPECT_EQ(Title(), "ヴェルキャストアカウント連携解除");
    EXPECT_EQ(Message(), L::vellAccountDisconnectMessage_None);
    EXPECT_EQ(Label(General().GetDialogButton1()), "閉じる");
    // No overlay goes up on this path, so closing the dialogue has none to hide.
    EXPECT_EQ(Sent("ShowCommunicationLoading"), 0);
    Tap(General().GetDialogButton1());
    EXPECT_FALSE(GeneralShown());
    EXPECT_EQ(CountRequests("DELETE", "/api/vellaccount"), 0);
    EXPECT_EQ(m.Graph()->GetVariable<int>("accountType"), 2);
}

TEST_F(HomeMenuListenerTest, UnlinkingLeavesARegisteredUserWithTheConnectButton) {
    LinkedUser();
    // Stored beforehand so that its removal by the unlinking can be seen.
    CredentialManager::Put("stored-credential");
    auto& m = Graph(2);
    // Entering the menu state again must not add a second reaction to one press.
    for (int i = 0; i < 2; ++i) {
        // The state has been entered three times after this loop, counting the start of the graph.
        // If subscriptions piled up, one press would send the loading event three times, not once
        // as expected below.
        m.SendTrigger("menu");
        app.StepFrames(1);
    }
    menu->SetVellAccountConnectButton(true);
    Tap(menu->accountDisconnectButton);
    ASSERT_TRUE(GeneralShown());
    EXPECT_EQ(Message(), L::vellAccountDisconnectMessage_Confirmation);
    EXPECT_EQ(Label(General().GetDialogButton1()), "キャンセル");
    EXPECT_EQ(Label(General().GetDialogButton2()), "解除");
    // The overlay is requested together with the confirmation, before any request is sent. Every
    // way out of the dialogue must therefore hide it again.
    EXPECT_EQ(Sent("ShowCommunicationLoading"), 1);
    Tap(General().GetDialogButton2());
    ASSERT_TRUE(WaitForMessage(L::vellAccountDisconnectMessage_Done));
    EXPECT_EQ(CountRequests("DELETE", "/api/vellaccount"), 1);
    // Accepts both a missing credential and an empty one as removed.
    EXPECT_FALSE(CredentialManager::Get().has_value() && !CredentialManager::Get()->empty());
    EXPECT_EQ(Sent("HideLoading"), 0);  // the overlay stays until the last button
    EXPECT_EQ(Label(General().GetDialogButton1()), "OK");
    // The last button completes the change on this side: it hides the overlay, and after it the
    // account type has gone from 2 to 1 and the connect button has replaced the disconnect button.
    Tap(General().GetDialogButton1());
    EXPECT_EQ(Sent("HideLoading"), 1);
    EXPECT_EQ(m.Graph()->GetVariable<int>("accountType"), 1);
    EXPECT_TRUE(menu->accountConnectButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(menu->accountDisconnectButton->GetGameObject()->ActiveSelf());
    // Unlinking is not a logout. The user can still be found by the current login id, but without
    // an external subject.
    EXPECT_TRUE(MirovaWebApi::IsLogin());
    auto user = server->Users().FindByLoginId(MirovaWebApi::LoginId());
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(user->externalSubject.empty());
}

TEST_F(HomeMenuListenerTest, AFailedUnlinkChangesNothing) {
    LinkedUser(false);  // the server has nothing to unlink and refuses
    auto& m = Graph(2);
    menu->SetVellAccountConnectButton(true);
    Tap(menu->accountDisconnectButton);
    // Button 1 cancels and button 2 goes ahead, so this press sends the request that the server
    // refuses.
    Tap(General().GetDialogButton2());
    ASSERT_TRUE(WaitForMessage(L::vellAccountDisconnectMessage_Fail));
    Tap(General().GetDialogButton1());
    EXPECT_FALSE(GeneralShown());
    EXPECT_EQ(Sent("HideLoading"), 1);
    // The type is still 2 and the disconnect button still active: a refusal hides the overlay but
    // leaves the account state on this side alone.
    EXPECT_EQ(m.Graph()->GetVariable<int>("accountType"), 2);
    EXPECT_TRUE(menu->accountDisconnectButton->GetGameObject()->ActiveSelf());
}

TEST_F(HomeMenuListenerTest, CancellingTheUnlinkHidesTheOverlay) {
    LinkedUser();
    Graph(2);
    Tap(menu->accountDisconnectButton);
    Tap(General().GetDialogButton1());
    EXPECT_FALSE(GeneralShown());
    // The overlay went up with the confirmation, so cancelling has to hide it too, or it would
    // stay over the menu.
    EXPECT_EQ(Sent("HideLoading"), 1);
    EXPECT_EQ(CountRequests("DELETE", "/api/vellaccount"), 0);
}

TEST_F(HomeMenuListenerTest, TheDeleteButtonIsLockedForFiveSecondsEachTime) {
    LinkedUser();
    Graph(2);
    Tap(menu->deleteAccountButton);
    ASSERT_TRUE(GeneralShown());
    EXPECT_EQ(Title(), "アカウント削除");
    EXPECT_EQ(Message(), L::userIdDeleteMessage_Confirmation);
    auto* del = General().GetDialogButton2();
    EXPECT_EQ(Label(del), "確認中");
    // While locked, the button differs in three ways: its label, its half opacity and its refusal
    // of presses.
    EXPECT_FLOAT_EQ(Alpha(del), 0.5f);
    EXPECT_FALSE(Pressable(del));
    Tap(del);  // a locked button does nothing
    EXPECT_TRUE(GeneralShown());
    // 180 frames use up three of the first timer's five seconds before the dialogue is cancelled.
    app.StepFrames(60 * 3);
    Tap(General().GetDialogButton1());  // cancel while locked
    EXPECT_FALSE(GeneralShown());

    // Opened again, it is locked for a whole five seconds: the first timer is gone.
    Tap(menu->deleteAccountButton);
    del = General().GetDialogButton2();
    // A surviving first timer would need 300 - 180 = 120 more frames and would unlock the button
    // halfway through these 240. Still being locked afterwards shows that the second opening has
    // its own full wait.
    app.StepFrames(60 * 4);
    EXPECT_FALSE(Pressable(del));
    EXPECT_EQ(Label(del), "確認中");
    // 240 + 65 = 305 frames since the second opening, five more than the 300 that make up five
    // seconds.
    app.StepFrames(60 * 1 + 5);
    EXPECT_TRUE(Pressable(del));
    EXPECT_EQ(Label(del), "削除");
    // The opacity is given another second before it is checked, while the label and the press have
    // to be right at once.
    app.StepFrames(60);
    EXPECT_FLOAT_EQ(Alpha(del), 1.0f);
    EXPECT_EQ(CountRequests("DELETE", "/api/user"), 0);
}

TEST_F(HomeMenuListenerTest, DeletingTheAccountForgetsEveryIdentityAndGoesToTheTitle) {
    LinkedUser();
    CredentialManager::Put("stored-credential");
    auto& m = Graph(2);
    // Set to something other than the default, so that the reset after the deletion is visible.
    HomeDataProvider::Instance().SetHomeMenuType(HomeMenuType::InstanceForMenu());
    Tap(menu->deleteAccountButton);
    // 305 frames get past the five-second lock; an earlier press on the delete button would do
    // nothing.
    app.StepFrames(60 * 5 + 5);
    Tap(General().GetDialogButton2());
    EXPECT_EQ(Sent("ShowCommunicationLoading"), 1);
    ASSERT_TRUE(WaitForMessage(L::vellAccountDeleteMessage_Done));
    EXPECT_EQ(CountRequests("DELETE", "/api/user"), 1);
    // The deletion is done on the server by now, but the graph leaves the menu only when the user
    // has closed the final message.
    EXPECT_EQ(m.CurrentStateName(), "Menu");
    Tap(General().GetDialogButton1());
    app.StepFrames(2);
    EXPECT_EQ(Sent("HideLoading"), 1);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
    EXPECT_TRUE(MirovaWebApi::IsUnknownUser());
    EXPECT_FALSE(CredentialManager::Get().has_value() && !CredentialManager::Get()->empty());
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsSame(HomeMenuType::InstanceForDefault()));
    // No link of the menu leads here, so arriving in Title means that the "toTitle" trigger was
    // sent.
    EXPECT_EQ(m.CurrentStateName(), "Title");
}

TEST_F(HomeMenuListenerTest, AFailedDeletionKeepsTheIdentity) {
    LinkedUser();
    // The server answers this path with status 500, so the deletion fails although the login is
    // valid.
    sandbox::Fault refuse;
    refuse.status = 500;
    server->Faults().Set("/api/user", refuse);
    auto& m = Graph(2);
    // Copied before the press, to be compared with the login id that is left after the failure.
    const auto loginId = MirovaWebApi::LoginId();
    Tap(menu->deleteAccountButton);
    app.StepFrames(60 * 5 + 5);
    Tap(General().GetDialogButton2());
    ASSERT_TRUE(WaitForMessage(L::vellAccountDeleteMessage_Fail));
    // Closing the failure message hides the overlay and leaves the graph in the menu, unlike the
    // way out after a successful deletion.
    Tap(General().GetDialogButton1());
    EXPECT_EQ(Sent("HideLoading"), 1);
    EXPECT_EQ(MirovaWebApi::LoginId(), loginId);
    EXPECT_EQ(m.CurrentStateName(), "Menu");
}

TEST_F(HomeMenuListenerTest, ShowingTheMenuSetsTheAccountButtons) {
    struct Case {
        // Input is whether a user is logged in and which account type the graph holds. Expected
        // are the state of the account info and delete buttons, which go together, and that of the
        // disconnect button.
        bool registered;
        int accountType;
        bool accountButtons, disconnect;
    };
    // In the second case the server's user is linked while the variable says 1, and the connect
    // button is expected. The choice follows the graph's variable, not the server.
    const Case cases[] = {{true, 2, true, true}, {true, 1, true, false}, {false, 0, false, false}};
    for (const auto& c : cases) {
        // Drops the login of the case before; without this the unregistered case would still run
        // with one.
        MirovaWebApi::Deauthorization();
        if (c.registered) LinkedUser();
        auto* m = engine::GameObject::Create("MenuGraph")->AddComponent<engine::StateMachine>();
        m->LoadGraph(json::parse(R"({
          "name": "ShowMenu", "start": 1,
          "variables": [{"name": "accountType", "type": "int"}],
          "states": [
            {"id": 1, "name": "Show", "class": "ShowHomeMenu",
             "fields": {"accountType": {"variable": "accountType"}}, "links": {"nextState": 2}},
            {"id": 2, "name": "Shown", "class": "MenuTestRest"}]})"),
                     "show menu");
        m->Graph()->SetVariable<int>("accountType", c.accountType);
        // Cleared before the first frame runs the state, so the count below covers this case
        // alone.
        sent.clear();
        app.StepFrames(2);
        EXPECT_EQ(m->CurrentStateName(), "Shown");
        EXPECT_EQ(Sent("Menu"), 1);
        // Showing the menu also registers it as the panel whose close button is current.
        EXPECT_EQ(canvas->GetActiveCloseButton(), menu);
        EXPECT_EQ(menu->accountInfoButton->GetGameObject()->ActiveSelf(), c.accountButtons);
        EXPECT_EQ(menu->deleteAccountButton->GetGameObject()->ActiveSelf(), c.accountButtons);
        EXPECT_EQ(menu->accountDisconnectButton->GetGameObject()->ActiveSelf(), c.disconnect);
        // Connect and disconnect exclude each other, and connect is shown even without a
        // registered user.
        EXPECT_EQ(menu->accountConnectButton->GetGameObject()->ActiveSelf(), !c.disconnect);
        // Destroyed at once, so that no machine of an earlier case runs along with the next one.
        engine::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(HomeMenuListenerTest, PanelStatesSendTheirEventAndRegisterTheirPanel) {
    struct Case {
        const char* state;
        const char* event;           // nullptr: none
        ViewWithCloseButton* panel;  // nullptr: the waited-for panel stays as it was
    };
    const Case cases[] = {
        {"ShowHomeVolume", "Volume", canvas->GetHomeViewVolume()},
        {"ShowHomeDeleteCache", "DeleteCache", canvas->GetHomeViewDeleteCache()},
        {"ShowHomeLicense", "License", canvas->GetHomeViewLicense()},
        {"ShowHomePrivacyPolicy", "PrivacyPolicy", canvas->GetHomeViewPrivacyPolicy()},
        {"ShowHomeSupport", "Support", canvas->GetHomeViewSupport()},
        {"ShowHomeManagementAccount", "ManagementAccount", canvas->GetHomeViewManagementAccount()},
        {"ShowHomeNews", "News", nullptr},
        {"ShowNewsList", "News", nullptr},
        {"ShowSelectScene", "ShowSelectScene", nullptr},
        {"CloseSelectCharacters", "Close", nullptr},
        {"ShowHomeCamera", nullptr, nullptr},
        {"ShowHomeHelp", "Help", canvas->GetHomeViewHelp()}};
    // Opened beforehand, because the check after the loop would prove nothing on a detail that was
    // closed all along.
    if (auto* detail = canvas->GetHomeViewHelp()->GetHelpDetailDialogue())
        detail->GetGameObject()->SetActive(true);
    for (const auto& c : cases) {
        // The menu serves as a marker: a state that registers no panel must leave it in place, and
        // one that does must replace it.
        canvas->SetActiveCloseButton(menu);
        json graph = json::parse(R"({"name": "Panel", "start": 1, "states": [
            {"id": 1, "name": "Show", "links": {"nextState": 2}},
            {"id": 2, "name": "Shown", "class": "MenuTestRest"}]})");
        // The graph is the same for every case; the state under test is filled in as the class of
        // its first state.
        graph["states"][0]["class"] = c.state;
        auto* m = engine::GameObject::Create("PanelGraph")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, c.state);
        sent.clear();
        app.StepFrames(2);
        EXPECT_EQ(m->CurrentStateName(), "Shown") << c.state;
        if (c.event) {
            // Compares the whole list, so an extra event or a repeated one fails as well as a
            // missing one.
            EXPECT_EQ(sent, std::vector<std::string>{c.event}) << c.state;
        } else {
            EXPECT_TRUE(sent.empty()) << c.state;
        }
        EXPECT_EQ(canvas->GetActiveCloseButton(), c.panel ? c.panel : menu) << c.state;
        engine::DestroyImmediate(m->GetGameObject());
    }
    if (auto* detail = canvas->GetHomeViewHelp()->GetHelpDetailDialogue()) {
        EXPECT_FALSE(detail->GetGameObject()->ActiveSelf());  // the help state closes its detail
    }
}

TEST_F(HomeMenuListenerTest, AppliedSettingsAreStoredAndShownAgain) {
    auto* volume = canvas->GetHomeViewVolume();
    auto* sound = volume->GetSoundSettingGroup();
    auto* visual = volume->GetVisualSettingGroup();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(visual, nullptr);
    // Runs a single state by name in a graph of its own and expects it to move on within two
    // frames. The machine is destroyed afterwards, so the steps share only the panel and the
    // stored settings.
    auto run = [&](const char* state) {
        json graph = json::parse(R"({"name": "Settings", "start": 1, "states": [
            {"id": 1, "name": "Step", "links": {"nextState": 2}},
            {"id": 2, "name": "Done", "class": "MenuTestRest"}]})");
        graph["states"][0]["class"] = state;
        auto* m = engine::GameObject::Create("SettingsGraph")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, state);
        app.StepFrames(2);
        EXPECT_EQ(m->CurrentStateName(), "Done") << state;
        engine::DestroyImmediate(m->GetGameObject());
    };
    volume->GetGameObject()->SetActive(true);
    app.StepFrames(1);
    sound->soundAndVoiceVolume->SetValue(0.25f);
    // The two occlusion settings get opposite values, so storing one in place of the other would
    // be noticed.
    visual->planeOcclusionOnToggle->SetIsOn(true);
    visual->humanOcclusionOffToggle->SetIsOn(true);
    app.StepFrames(1);
    run("ApplySystemSettings");
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
    EXPECT_FLOAT_EQ(prefs.SoundPreference().SoundAndVoiceVolume().GetValue(), 0.25f);
    EXPECT_TRUE(prefs.VisualPreference().HasPlaneOcclusion().GetValue());
    EXPECT_FALSE(prefs.VisualPreference().HasHumanOcclusion().GetValue());

    // The panel changed but not applied: preparing it shows the stored values again.
    sound->soundAndVoiceVolume->SetValue(0.9f);
    visual->planeOcclusionOffToggle->SetIsOn(true);
    visual->humanOcclusionOnToggle->SetIsOn(true);
    app.StepFrames(1);
    // Makes sure the panel really differs from the stored values first. Otherwise the checks after
    // PrepareSettingCanvas could pass without it having done anything.
    ASSERT_FALSE(visual->GetHasPlaneOcclusion());
    ASSERT_TRUE(visual->GetHasHumanOcclusion());
    run("PrepareSettingCanvas");
    EXPECT_FLOAT_EQ(sound->GetSoundAndVoiceVolume(), 0.25f);
    EXPECT_TRUE(visual->GetHasPlaneOcclusion());
    EXPECT_FALSE(visual->GetHasHumanOcclusion());
}

TEST_F(HomeMenuListenerTest, HelpDetailShowsTheRowAndClosesOnItsButton) {
    auto* m = engine::GameObject::Create("HelpGraph")->AddComponent<engine::StateMachine>();
    m->LoadGraph(json::parse(R"({"name": "Help", "start": 1,
        "variables": [{"name": "row", "type": "HelpSubContentData"}],
        "states": [
          {"id": 1, "name": "Detail", "class": "ShowHelpDetail", "slots": {"targetData": "row"},
           "links": {"close": 2}},
          {"id": 2, "name": "Closed", "class": "MenuTestRest"}],
        "triggers": {"again": 1}})"),
                 "help");
    auto row = HelpSubContentData::Instance("撮影のしかた", "<b>一行目</b>\n二行目");
    // The state's targetData slot reads this variable, so the row is set after loading but before
    // the first frame enters the state.
    m->Graph()->SetVariable<std::shared_ptr<HelpSubContentData>>("row", row);
    app.StepFrames(2);
    ASSERT_EQ(m->CurrentStateName(), "Detail");
    auto* info = common->GetInformationScrollDialogue();
    ASSERT_TRUE(info->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(info->dialogueTitleText->GetText(), "撮影のしかた");
    // The expected text comes from the row itself, not from the literal above, so this doesn't fix
    // how a row treats the markup in its text.
    EXPECT_EQ(info->dialogueMainText->GetText(), row->GetDetailText());
    EXPECT_EQ(info->dialogueMainText->Alignment(), engine::TextAnchor::UpperLeft);
    EXPECT_EQ(Label(info->GetDialogButton()), "閉じる");
    Tap(info->GetDialogButton());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
    EXPECT_FALSE(info->GetGameObject()->ActiveInHierarchy());

    // Shown again, one press still leads out exactly once.
    m->SendTrigger("again");
    app.StepFrames(2);
    ASSERT_EQ(m->CurrentStateName(), "Detail");
    Tap(common->GetInformationScrollDialogue()->GetDialogButton());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
}

TEST_F(HomeMenuListenerTest, PanelListenersFollowTheirButtonsOnlyWhileCurrent) {
    auto* m = engine::GameObject::Create("PanelsGraph")->AddComponent<engine::StateMachine>();
    // Three listeners share one graph without links between them; the triggers choose which one is
    // current. All their close links end in state 3.
    m->LoadGraph(json::parse(R"({"name": "Panels", "start": 1, "states": [
        {"id": 1, "name": "Settings", "class": "SettingIdleListener",
         "links": {"SoundAndVoiceChanged": 2, "closeButtonChanged": 3}},
        {"id": 2, "name": "Apply", "class": "MenuTestRest"},
        {"id": 3, "name": "Closed", "class": "MenuTestRest"},
        {"id": 4, "name": "Selector", "class": "SelectSceneEventListener",
         "links": {"arSceneChanged": 5, "cameraSceneChanged": 6, "closeChanged": 3}},
        {"id": 5, "name": "Ar", "class": "MenuTestRest"},
        {"id": 6, "name": "Camera", "class": "MenuTestRest"},
        {"id": 7, "name": "NewsDetail", "class": "NewsDetailIdleEventListener", "links": {"closeSelected": 3}}],
        "triggers": {"settings": 1, "selector": 4, "news": 7}})"),
                 "panels");
    menu->GetGameObject()->SetActive(false);  // it would cover the other panels
    auto* volume = canvas->GetHomeViewVolume();
    volume->GetGameObject()->SetActive(true);
    // Registered before the frames below start the listener. The help test further down shows why
    // the order matters: a listener that begins without a registered panel gets no close
    // subscription.
    canvas->SetActiveCloseButton(volume);
    app.StepFrames(2);
    ASSERT_EQ(m->CurrentStateName(), "Settings");
    Tap(volume->SubmitButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Apply");

    // The submit press ended in Apply, so the listener is entered again to try its other link.
    m->SendTrigger("settings");
    app.StepFrames(1);
    Tap(volume->closeButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
    // The settings listener has ended: its buttons lead nowhere now.
    volume->GetGameObject()->SetActive(true);
    // The panel was made active again so that the press can land; on a hidden panel this check
    // would prove nothing.
    Tap(volume->SubmitButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");

    auto* selector = canvas->GetHomeViewSelectScene();
    m->SendTrigger("selector");
    app.StepFrames(1);
    // This graph contains the selector's listener but no state that shows the panel, so the test
    // shows it by hand.
    selector->GetGameObject()->SetActive(true);
    app.StepFrames(1);
    Tap(selector->cameraButton);
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Camera");

    // The panels of the earlier steps are hidden so that they can't take the press meant for the
    // news detail.
    selector->GetGameObject()->SetActive(false);
    volume->GetGameObject()->SetActive(false);
    auto* detail = canvas->GetHomeViewNewsDetail();
    m->SendTrigger("news");
    app.StepFrames(1);
    detail->GetGameObject()->SetActive(true);
    app.StepFrames(1);
    Tap(detail->closeButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
}

TEST_F(HomeMenuListenerTest, TheHelpListenerClosesOnlyThroughARegisteredPanel) {
    menu->GetGameObject()->SetActive(false);
    auto* help = canvas->GetHomeViewHelp();
    help->GetGameObject()->SetActive(true);
    // Cleared on purpose: the listener begins with no panel to take a close button from.
    canvas->SetActiveCloseButton(nullptr);
    auto* m = engine::GameObject::Create("HelpGraph")->AddComponent<engine::StateMachine>();
    m->LoadGraph(json::parse(R"({"name": "Help", "start": 1, "states": [
        {"id": 1, "name": "Help", "class": "HelpIdleListener",
         "links": {"helpDetailSelected": 2, "closeButtonChanged": 3}},
        {"id": 2, "name": "Detail", "class": "MenuTestRest"},
        {"id": 3, "name": "Closed", "class": "MenuTestRest"}],
        "triggers": {"help": 1}})"),
                 "help");
    app.StepFrames(2);
    ASSERT_EQ(m->CurrentStateName(), "Help");
    Tap(help->closeButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Help");  // no panel registered: no close subscription

    // Registering the panel is not enough by itself, since the listener looks for it when it
    // begins. The trigger below enters the state again, and the same press now leads to Closed.
    canvas->SetActiveCloseButton(help);
    help->GetGameObject()->SetActive(true);
    m->SendTrigger("help");
    app.StepFrames(1);
    Tap(help->closeButton.Get());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
}

}  // namespace
}  // namespace mirova::signintest
