/*
 * Drives home state graphs, written as JSON, with pointer taps and navigation events, and checks
 * which state, menu and panels result. A tap on a menu button reaches the subscription that a
 * listener state made; the menu in HomeDataProvider changes and the pushHomeMenu trigger leads to
 * the switch state, which follows the new menu's link to another listener. Other tests cover
 * closing panels, the navigator's events, the stored display character and the scene button. The
 * providers and the preferences store are shared by the whole process, so SetUp and TearDown reset
 * them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/display/GoToNextScene.h"
#include "app/home/display/HomeIdleListenerBase.h"
#include "app/home/display/PrefsDisplayCharacterController.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/display/SwitchToSelectedHomeMenuType.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeComponentHomeMenu.h"
#include "app/home/views/HomeMenuButton.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewFooter.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"

using namespace mirova;
using nlohmann::json;

namespace {

// A home idle listener with nothing of its own beyond the base's begin step.
class TestHomeIdleListener : public HomeIdleListenerBase {};
// Has no links and does nothing, so it serves as an end point: being in it shows that a link or
// trigger was followed.
class Idle : public engine::State {};

// The home canvas from the app's template and a home graph; presses go through
// the pointer routing.
class HomeNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, MIROVA_CONTENT_DIR);
        // Templates and graphs refer to classes by name, so the registrations come before anything
        // is loaded from them.
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterHomeComponents();
        RegisterHomeViewsComponents();
        RegisterHomeDisplayComponents();
        // These names are the ones the inline graphs below give as "class".
        engine::StateRegistry::Register<TestHomeIdleListener>("TestHomeIdleListener");
        engine::StateRegistry::Register<Idle>("Idle");
        // The store lives in the test's own temporary directory, so a choice saved by one test
        // does not reach another.
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        engine::Screen::SetSize(1080, 1920);
        // Both providers are cleared before the canvas is built, so that no menu or character
        // choice from an earlier test is carried in.
        CommonDataProvider::ResetInstanceForTests();
        HomeDataProvider::Destroy();
        // Records the navigator's events in order. Tests that compare the list clear it first,
        // because opening a panel during preparation is recorded too.
        engine::UiNavigator::Current().OnEventSent().Subscribe(
            [this](const std::string& e) { sent.push_back(e); });
        auto* tmpl = engine::Resources::Load<engine::Template>("Home/Views/HomeCanvas");
        ASSERT_NE(tmpl, nullptr);
        root = engine::Instantiate(*tmpl);
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        footer = canvas->GetHomeViewFooter()->GetHomeComponentHomeMenu();
    }
    // The providers are dropped while the app still exists, and the store is closed last, so it is
    // still open while the app's objects are destroyed.
    void TearDown() override {
        HomeDataProvider::Destroy();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
    }

    // Puts a machine on an object of its own, loads the graph and steps two frames, so that the
    // start state has begun when this returns. The reference is valid only while that object
    // lives.
    engine::StateMachine& Machine(const json& graph) {
        auto* go = engine::GameObject::Create("HomeFSM");
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "inline graph");
        app->StepFrames(2);
        return *m;
    }
    // A listener first, then the menu switch and one listener per menu.
    static json MenuGraph() {
        // The switch's links point at ids 3 to 8, which do not exist yet; the loop below adds
        // them.
        json states = json::array({{{"id", 1}, {"name", "Start"}, {"class", "TestHomeIdleListener"}},
                                   {{"id", 2},
                                    {"name", "Switch"},
                                    {"class", "SwitchToSelectedHomeMenuType"},
                                    {"links",
                                     {{"homeSelected", 3},
                                      {"characterSelected", 4},
                                      {"arSceneSelected", 5},
                                      {"cameraSceneSelected", 6},
                                      {"shopSelected", 7},
                                      {"menuSelected", 8}}}}});
        int id = 3;
        // Ids run on from 3 in the order of the switch's links: Home 3, Characters 4, AR 5, Camera
        // 6, Shop 7, Menu 8. Reordering the names without the links would send a menu to the wrong
        // state.
        for (const char* name : {"Home", "Characters", "AR", "Camera", "Shop", "Menu"})
            states.push_back({{"id", id++}, {"name", name}, {"class", "TestHomeIdleListener"}});
        // The trigger leads to state 2, the switch, from Start and from the menu states alike,
        // which is why the listeners have no links of their own.
        return {{"start", 1}, {"states", states}, {"triggers", {{"pushHomeMenu", 2}}}};
    }
    // Presses and releases pointer 0 at the centre of the target's rectangle, so the control must
    // be visible and reachable, as for a real touch. The layout is forced first because the centre
    // is read from it, and the two frames afterwards let the trigger and the transition it causes
    // run.
    void Tap(engine::Component* target) {
        ASSERT_NE(target, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        const glm::vec2 at =
            dynamic_cast<engine::RectTransform*>(target->GetTransform())->ScreenRect().Center();
        engine::EventSystem::Current().PointerDown(0, at);
        engine::EventSystem::Current().PointerUp(0, at);
        app->StepFrames(2);
    }
    // Counts entries into a state, which reveals a transition taken twice even when the final
    // state looks right. The name must exist in the graph.
    static std::uint64_t Visits(engine::StateMachine& m, const char* name) {
        return m.Graph()->FindState(name)->VisitNumber();
    }

    // Holds the preferences file and, in one test, scene content. As the first member it is
    // destroyed last.
    engine::testing::TempDir temp;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    engine::GameObject* root = nullptr;
    HomeCanvas* canvas = nullptr;
    HomeComponentHomeMenu* footer = nullptr;
    std::vector<std::string> sent;
};

TEST_F(HomeNavigationTest, FooterAndSelectorPressesSwitchMenusOnceEachAndTrackThePreviousMenu) {
    auto& m = Machine(MenuGraph());
    ASSERT_EQ(m.CurrentStateName(), "Start");
    auto& data = HomeDataProvider::Instance();

    // The current menu again: no trigger.
    Tap(footer->homeButton.Get());
    EXPECT_EQ(m.CurrentStateName(), "Start");
    EXPECT_EQ(Visits(m, "Switch"), 0u);

    const struct {
        const char* what;
        // A function and not a pointer, so that the control is looked up at the moment of the
        // press and not when the table is built.
        std::function<engine::Component*()> control;
        EHomeMenuType menu;
        const char* state;
    } presses[] = {
        {"characters", [&] { return footer->characterButton.Get(); }, EHomeMenuType::Character, "Characters"},
        {"home", [&] { return footer->homeButton.Get(); }, EHomeMenuType::Home, "Home"},
        {"shop", [&] { return footer->shopButton.Get(); }, EHomeMenuType::Shop, "Shop"},
        {"menu", [&] { return footer->menuButton.Get(); }, EHomeMenuType::Menu, "Menu"},
        {"ar", [&] { return canvas->GetHomeViewSelectScene()->arButton.Get(); }, EHomeMenuType::ArScene,
         "AR"},
        {"camera", [&] { return canvas->GetHomeViewSelectScene()->cameraButton.Get(); },
         EHomeMenuType::CameraScene, "Camera"},
    };
    // The previous menu expected for the next row. It starts as Home and takes each row's menu
    // after the checks: the shop row expects Home, and the menu row after it expects Shop.
    EHomeMenuType before = EHomeMenuType::Home;
    std::uint64_t switches = 0;
    for (const auto& p : presses) {
        // The AR and camera buttons belong to the scene selector, so it is opened before the AR
        // row and is still open for the camera row that follows.
        if (p.menu == EHomeMenuType::ArScene) engine::UiNavigator::Send(HomeUiNavigator::SHOW_SELECT_SCENE);
        Tap(p.control());
        // Every listener that began again left the scene-wide subscriptions as they were: one switch per
        // press.
        EXPECT_EQ(Visits(m, "Switch"), ++switches) << p.what;
        EXPECT_EQ(m.CurrentStateName(), p.state) << p.what;
        EXPECT_EQ(data.HomeMenuType().ToEnum(), p.menu) << p.what;
        EXPECT_EQ(data.PreviousHomeMenuType().ToEnum(), before) << p.what;
        before = p.menu;
    }

    // Characters then home leaves Character as the previous menu.
    engine::UiNavigator::Send(HomeUiNavigator::HIDE_SELECT_SCENE);
    // The loop ended on the camera menu, so this tap makes CameraScene the previous menu, and the
    // next one replaces it with Character.
    Tap(footer->characterButton.Get());
    Tap(footer->homeButton.Get());
    EXPECT_EQ(data.PreviousHomeMenuType().ToEnum(), EHomeMenuType::Character);
    EXPECT_EQ(m.CurrentStateName(), "Home");
}

TEST_F(HomeNavigationTest, TheSwitchStaysOnTheVideoMenu) {
    auto& m = Machine(MenuGraph());
    // The menu is set directly and the trigger sent by hand, which takes the listener out of the
    // test and leaves only the switch's own choice.
    HomeDataProvider::Instance().SetHomeMenuType(HomeMenuType::InstanceForVideo());
    m.SendTrigger("pushHomeMenu");
    // More frames than the two in which the switch moves on in the other tests, so still being
    // there means that no link was followed.
    app->StepFrames(5);
    EXPECT_EQ(m.CurrentStateName(), "Switch");
}

TEST_F(HomeNavigationTest, AListenerInANestedGraphSignalsTheOutermostGraph) {
    json graph = MenuGraph();
    // The machine now starts in Host, whose nested graph has ids of its own: 1 and 2 in there are
    // not the outer Start and Switch.
    graph["start"] = 20;
    // The nested graph answers to pushHomeMenu as well. If the listener signalled its own graph,
    // InnerCatch would be entered and the outer switch would not.
    graph["states"].push_back(
        {{"id", 20},
         {"name", "Host"},
         {"graph",
          {{"start", 1},
           {"states", json::array({{{"id", 1}, {"name", "InnerListener"}, {"class", "TestHomeIdleListener"}},
                                   {{"id", 2}, {"name", "InnerCatch"}, {"class", "Idle"}}})},
           {"triggers", {{"pushHomeMenu", 2}}}}}});
    auto& m = Machine(graph);
    auto* inner = m.Graph()->FindState("Host")->NestedGraph();
    ASSERT_NE(inner, nullptr);
    // One visit shows that the inner listener has begun, and so has had its chance to subscribe
    // before the tap.
    ASSERT_EQ(inner->FindState("InnerListener")->VisitNumber(), 1u);
    Tap(footer->characterButton.Get());
    EXPECT_EQ(m.CurrentStateName(), "Characters");
    EXPECT_EQ(inner->FindState("InnerCatch")->VisitNumber(), 0u);
    // Asked from inside the nested graph, the lookup must give the machine's own graph object,
    // hence the comparison of addresses.
    EXPECT_EQ(&HomeIdleListenerBase::FindParentNode(*inner), m.Graph());
}

TEST_F(HomeNavigationTest, TheSubscriptionsEndWithTheGraphsObjectAndTheNextGraphMakesItsOwn) {
    auto& first = Machine(MenuGraph());
    // The machine goes with its object, so the reference must not be used after this line.
    engine::DestroyImmediate(first.GetGameObject());
    app->StepFrames(1);
    Tap(footer->characterButton.Get());  // nobody listens now
    // The menu itself is unchanged, which shows that the button alone does not set it: a listener
    // has to be subscribed.
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsHome());

    auto& second = Machine(MenuGraph());
    Tap(footer->characterButton.Get());
    // Exactly one visit: the second graph subscribed for itself, and the press was handled once.
    EXPECT_EQ(Visits(second, "Switch"), 1u);
    EXPECT_EQ(second.CurrentStateName(), "Characters");
}

TEST_F(HomeNavigationTest, WaitForCloseFollowsTheOpenPanelsCloseButtonOnly) {
    const json graph = {{"start", 1},
                        {"states", json::array({{{"id", 1},
                                                 {"name", "Wait"},
                                                 {"class", "WaitForClose"},
                                                 {"links", {{"closeButtonChanged", 2}}}},
                                                {{"id", 2}, {"name", "Closed"}, {"class", "Idle"}}})},
                        {"triggers", {{"again", 1}}}};
    // No panel registered: it waits.
    auto& m = Machine(graph);
    auto* menu = canvas->GetHomeViewMenu();
    // The panel is made visible so that its button can be tapped, but it is not yet the canvas's
    // active close-button panel.
    menu->GetGameObject()->SetActive(true);
    app->StepFrames(1);
    Tap(menu->closeButton.Get());
    EXPECT_EQ(m.CurrentStateName(), "Wait");

    // With the menu registered, its close press moves on.
    canvas->SetActiveCloseButton(menu);
    // WaitForClose looks for the panel only when it begins, so the visit in progress missed the
    // registration above. The trigger makes the state begin again.
    m.SendTrigger("again");
    app->StepFrames(2);
    ASSERT_EQ(m.CurrentStateName(), "Wait");
    Tap(menu->closeButton.Get());
    EXPECT_EQ(m.CurrentStateName(), "Closed");
    // Having left, it no longer listens: a later visit needs a press of its own.
    m.SendTrigger("again");
    app->StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Wait");
    app->StepFrames(3);
    EXPECT_EQ(m.CurrentStateName(), "Wait");
}

TEST_F(HomeNavigationTest, GotoCloseSendsCloseAndMovesOn) {
    // Opens a panel for Close to hide. The event this sends is cleared from the record below, so
    // that only what the state sends is left.
    engine::UiNavigator::Send(HomeUiNavigator::NEWS_DETAIL);
    ASSERT_TRUE(canvas->GetHomeViewNewsDetail()->GetGameObject()->ActiveSelf());
    sent.clear();
    auto& m = Machine(
        {{"start", 1},
         {"states",
          json::array(
              {{{"id", 1}, {"name", "Close"}, {"class", "HomeUiGotoClose"}, {"links", {{"nextState", 2}}}},
               {{"id", 2}, {"name", "Done"}, {"class", "Idle"}}})}});
    app->StepFrames(1);
    EXPECT_EQ(m.CurrentStateName(), "Done");
    // A single entry means that the state sent Close once and that entering Done sent nothing
    // more.
    EXPECT_EQ(sent, std::vector<std::string>{"Close"});
    EXPECT_FALSE(canvas->GetHomeViewNewsDetail()->GetGameObject()->ActiveSelf());
}

TEST_F(HomeNavigationTest, EachNavigatorOperationSendsItsEvent) {
    // The event names are spelled out here instead of taken from the navigator's constants, so a
    // change to a constant shows up as a failure.
    const struct {
        void (*send)();
        const char* event;
    } table[] = {{HomeUiNavigator::GotoHome, "Home"},
                 {HomeUiNavigator::GotoMenu, "Menu"},
                 {HomeUiNavigator::GotoNews, "News"},
                 {HomeUiNavigator::GotoNewsDetail, "NewsDetail"},
                 {HomeUiNavigator::GotoCharacters, "Characters"},
                 {HomeUiNavigator::GotoSelectCharacters, "SelectCharacters"},
                 {HomeUiNavigator::GotoManagementAccount, "ManagementAccount"},
                 {HomeUiNavigator::GotoVolume, "Volume"},
                 {HomeUiNavigator::GotoDeleteCache, "DeleteCache"},
                 {HomeUiNavigator::GotoLicense, "License"},
                 {HomeUiNavigator::GotoPrivacyPolicy, "PrivacyPolicy"},
                 {HomeUiNavigator::GotoSupport, "Support"},
                 {HomeUiNavigator::GotoHelp, "Help"},
                 {HomeUiNavigator::GotoShop, "Shop"},
                 {HomeUiNavigator::GotoShowSelectScene, "ShowSelectScene"},
                 {HomeUiNavigator::GotoHideSelectScene, "HideSelectScene"},
                 {HomeUiNavigator::GotoClose, "Close"}};
    for (const auto& row : table) {
        // Emptied for each row, so the comparison covers one call: exactly one event, with the
        // expected name.
        sent.clear();
        row.send();
        EXPECT_EQ(sent, std::vector<std::string>{row.event});
    }
    // The events the panels are authored for show them.
    HomeUiNavigator::GotoVolume();
    EXPECT_TRUE(canvas->GetHomeViewVolume()->GetGameObject()->ActiveSelf());
    // The same event that shows the volume panel also hides the main one.
    EXPECT_FALSE(canvas->GetHomeViewMain()->GetGameObject()->ActiveSelf());
}

TEST_F(HomeNavigationTest, TheChosenCharacterIsStoredForItsOwnGroupOnly) {
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
    // The item number ends up as the stored avatar id and the asset number as the model's asset
    // id, so costume(7, 31) appears in a snapshot as 31, then 7.
    auto costume = [](int item, int asset) {
        return Asset::InstanceByMinimum(1, "vrm", "", std::nullopt, std::nullopt, item, asset, "衣装", "", 0);
    };
    auto character = [](int id, int office) {
        return Character(id, "キャラ", OfficeType(office), "", 0, 0, 0, 0, 0, 0, {}, std::nullopt);
    };
    // Reads the stored values afresh on each call. The order is character, model asset and avatar
    // id, the same three for the Bright fields, then the group type.
    auto snapshot = [&] {
        return std::vector<int>{prefs.CharacterId().GetValue(),      prefs.VrmAssetId().GetValue(),
                                prefs.AvatarId().GetValue(),         prefs.BrightCharacterId().GetValue(),
                                prefs.BrightVrmAssetId().GetValue(), prefs.BrightAvatarId().GetValue(),
                                prefs.GroupType().GetValue()};
    };
    EXPECT_EQ(PrefsDisplayCharacterController::GetOrInitializeDisplayCharacterId(), 2);  // the defaults

    // Office 2 fills the Bright fields with 43, 31 and 7 and sets the group to 2, while the first
    // three values keep their defaults 2, 1, 1. The current character id follows the group, so it
    // becomes 43.
    PrefsDisplayCharacterController::SetDisplayCharacterAndInitialize(character(43, 2), *costume(7, 31));
    EXPECT_EQ(snapshot(), (std::vector<int>{2, 1, 1, 43, 31, 7, 2}));
    EXPECT_EQ(PrefsDisplayCharacterController::GetOrInitializeDisplayCharacterId(), 43);

    // Office 3 works the other way: the first three values become 5, 51, 9, the Bright ones stay
    // as they were, and the group becomes 1.
    PrefsDisplayCharacterController::SetDisplayCharacterAndInitialize(character(5, 3), *costume(9, 51));
    EXPECT_EQ(snapshot(), (std::vector<int>{5, 51, 9, 43, 31, 7, 1}));
    EXPECT_EQ(PrefsDisplayCharacterController::GetCharacterDataByPrefs().GetCharacterId(), 5);
    // The Bright character can still be read while the other group is the current one.
    EXPECT_EQ(PrefsDisplayCharacterController::GetCharacterDataByPrefs().CharacterIdForBrightune(), 43);

    // Saved at once: a store opened again reads the same.
    engine::Preferences::Close();
    engine::Preferences::Open(temp.Path() / "prefs.sqlite");
    EXPECT_EQ(snapshot(), (std::vector<int>{5, 51, 9, 43, 31, 7, 1}));
}

}  // namespace

namespace {

TEST_F(HomeNavigationTest, TheSceneButtonLoadsItsSceneAtTheEndOfTheFrame) {
    const auto extra = temp.Path() / "content";
    std::filesystem::create_directories(extra / "scenes");
    // The temporary stream is closed at the end of the statement, so the scene file is complete
    // before its directory becomes a content root.
    std::ofstream(extra / "scenes" / "NextForTest.json")
        << R"({"name": "NextForTest", "objects": [{"name": "Arrived"}]})";
    engine::Resources::AddRoot(extra);
    // The button is assembled by hand under the canvas, with a size of its own, so that a tap at
    // its centre reaches it through the pointer routing.
    auto* go = engine::GameObject::Create("GoButton", canvas->GetTransform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 200});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<GoToNextScene>();
    button->sceneName = "NextForTest";
    // Gives the new components a frame to start before the tap.
    app->StepFrames(1);
    Tap(rect);
    // Tap steps two frames after the release, so a load put off to the end of the frame has
    // finished by now.
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "NextForTest");
    // The scene's name alone would not show that its objects were created.
    EXPECT_NE(engine::GameObject::Find("Arrived"), nullptr);

    // Without a name it stays, with a warning.
    auto* lone = engine::GameObject::Create("Lone")->AddComponent<GoToNextScene>();
    // The handler is called directly, since this object has no button, and sceneName was left
    // unset.
    lone->OnClickGoToNextSceneButton();
    app->StepFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "NextForTest");
    EXPECT_TRUE(app->Logs().Contains("no scene is named"));
}

}  // namespace
