/*
 * Runs the home flow's menu states one at a time in a headless app, with no scene file loaded.
 * SetUp builds the canvas from its template. Each test then gives a StateMachine a small graph,
 * sets any variables the state reads, and steps frames. Results are read from the machine's
 * current state name, the navigation events collected in `sent`, the log, the panels' texts and
 * the stored preferences. The data providers and preferences are process-wide, so they are set up
 * and torn down around every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/RegisterAssetsComponents.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/NewsPreference.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/News.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/frame/api/NewsList.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewNews.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"

using namespace mirova;
using nlohmann::json;

namespace {

// Adds no behaviour to State, so a machine that enters it stays there until a trigger moves it.
// That makes it a stable end point to assert on after stepping frames.
class Rest : public engine::State {};

// The home canvas from the app's template and one small graph per test; no server and no
// character, so the states meet the failures they must ride over.
class HomeMenuStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, MIROVA_CONTENT_DIR);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        RegisterFrameComponents();
        RegisterAssetsComponents();
        RegisterCharactersComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterHomeComponents();
        RegisterHomeViewsComponents();
        RegisterHomeDisplayComponents();
        RegisterHomeStatesComponents();
        // The graphs refer to Rest by this string in their "class" fields, so the two spellings
        // must match.
        engine::StateRegistry::Register<Rest>("MenuStatesTestRest");
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        engine::Screen::SetSize(1080, 1920);
        // Both singletons outlive a fixture, so they are dropped here as well as in TearDown; a
        // test then starts fresh whatever ran earlier in the process.
        CommonDataProvider::ResetInstanceForTests();
        HomeDataProvider::Destroy();
        // Subscribed before the canvas exists, so events sent while it is built are recorded too.
        // The news detail test compares the whole list without clearing it first, and so relies on
        // SetUp sending nothing.
        sentSubscription =
            engine::UiNavigator::Current().OnEventSent().Subscribe([this](const std::string& e) {
                // `canvas` is still null while SetUp instantiates the template, hence the check
                // below. The title is read inside the callback because reading it after the frames
                // have run could not tell whether the panel was filled before or after the event.
                sent.push_back(e);
                // What the detail panel showed when its event went out.
                if (e == "NewsDetail" && canvas)
                    titleAtEvent = canvas->GetHomeViewNewsDetail()->title->GetText();
            });
        auto* tmpl = engine::Resources::Load<engine::Template>("Home/Views/HomeCanvas");
        ASSERT_NE(tmpl, nullptr);
        engine::Instantiate(*tmpl);
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        app->StepFrames(1);
    }
    // Also runs when an ASSERT in SetUp fails, so it can meet a fixture whose canvas is still
    // null.
    void TearDown() override {
        // The callback captures this fixture and reads the canvas, so it is detached before the
        // app and its objects go away.
        sentSubscription.Dispose();
        HomeDataProvider::Destroy();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        // Closed after the app is gone, but before `temp`, which holds the database file, is
        // destroyed with the fixture.
        engine::Preferences::Close();
    }

    // Loads and runs in one go, which leaves no gap for setting graph variables; tests that need
    // one build their machine by hand. The machine belongs to its GameObject, so the reference is
    // dead once a caller destroys that object.
    engine::StateMachine& Machine(const json& graph) {
        auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "inline graph");
        app->StepFrames(3);
        return *m;
    }
    // One state of `cls` with its next link to a resting state.
    static json OneState(const std::string& cls, const json& slots = json::object()) {
        json first = {{"id", 1}, {"name", "Under"}, {"class", cls}, {"links", {{"nextState", 2}}}};
        // The key is left out when no slots are given, which is how the test without a picked news
        // gets an unbound slot.
        if (!slots.empty()) first["slots"] = slots;
        return {{"states", {first, {{"id", 2}, {"name", "Done"}, {"class", "MenuStatesTestRest"}}}}};
    }

    // Declared first so that it is destroyed last, after everything that may use files in it.
    engine::testing::TempDir temp;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    // Borrowed from the instantiated canvas object; not owned here.
    HomeCanvas* canvas = nullptr;
    std::vector<std::string> sent;
    std::string titleAtEvent;
    engine::Disposable sentSubscription;
};

// The character states need the home viewport; without it each still does its panel step, says so
// in the log and moves on, so the home flow never stalls on a missing character.
TEST_F(HomeMenuStatesTest, CharacterStatesWithoutTheHomeViewportMoveOn) {
    struct Case {
        const char* cls;
        // The exact events expected, in order; an empty list means the state must send none.
        std::vector<std::string> events;
    };
    const Case cases[] = {{"ShowHome", {"Home"}},
                          {"ShowHomeCharacters", {"Characters"}},
                          {"MoveVrmToCharacterViewPosition", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        sent.clear();
        // The log keeps growing across the cases, so the count is taken beforehand and must rise
        // by exactly one. If it stands at 1 before the second case, it must be 2 afterwards.
        const int warnings = app->Logs().Count(engine::LogLevel::Warning, "is not the home one");
        auto& m = Machine(OneState(c.cls));
        EXPECT_EQ(m.CurrentStateName(), "Done");
        EXPECT_EQ(sent, c.events);
        EXPECT_EQ(app->Logs().Count(engine::LogLevel::Warning, "is not the home one"), warnings + 1);
        // Each case creates another object named "HomeFSM", so the finished one is removed before
        // the next begins.
        engine::DestroyImmediate(m.GetGameObject());
    }
}

// The detail panel is filled from the picked news before "NewsDetail" goes out; without a picked
// news the panel is shown as it was, with a warning.
TEST_F(HomeMenuStatesTest, ShowNewsDetailFillsThePanelBeforeShowingIt) {
    json graph = OneState("ShowNewsDetail", {{"selectedNews", "news"}});
    // json::array is spelled out because nested braces around a single object can be ambiguous to
    // the JSON library.
    graph["variables"] = json::array({{{"name", "news"}, {"type", "News"}}});
    auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
    m->LoadGraph(graph, "inline graph");
    // Set after LoadGraph, which declares the variable, and before the first frame, since the
    // state reads it while the frames run.
    m->Graph()->SetVariable<std::shared_ptr<News>>(
        "news", std::make_shared<News>(7, 1, "春の撮影会", "本文", "2025/03/01"));
    app->StepFrames(3);
    EXPECT_EQ(m->CurrentStateName(), "Done");
    EXPECT_EQ(sent, std::vector<std::string>{"NewsDetail"});
    // This checks the order: had the event gone out first, the callback would have recorded the
    // title from before the fill.
    EXPECT_EQ(titleAtEvent, "春の撮影会");
    EXPECT_EQ(canvas->GetHomeViewNewsDetail()->displayDate->GetText(), "2025/03/01");
    engine::DestroyImmediate(m->GetGameObject());

    sent.clear();
    auto& empty = Machine(OneState("ShowNewsDetail"));
    EXPECT_EQ(empty.CurrentStateName(), "Done");
    EXPECT_EQ(sent, std::vector<std::string>{"NewsDetail"});
    EXPECT_TRUE(app->Logs().Contains("no news was picked"));
}

// Each pushed news is output and marked read (key "NewsPreference-AlreadyRead" + six digits); the
// shared list is replaced by a new object; a news pushed again stays read; close follows its link.
TEST_F(HomeMenuStatesTest, TheNewsListListenerMarksExactlyThePushedNewsRead) {
    auto& hub = CommonDataProvider::Instance();
    // Index 0 is news 1 and index 1 is news 12. Only index 1 is pushed while the listener is
    // active, so news 1 serves as the untouched control.
    hub.NewsList = std::make_shared<NewsList>(
        std::vector<News>{News(1, 1, "一", "a", "2025/01/01"), News(12, 1, "十二", "b", "2025/01/02")});
    hub.SetNewsForListViewList(
        std::make_shared<NewsForListViewList>(NewsForListViewList::Create(hub.NewsList.get())));
    auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
    m->LoadGraph(json::parse(R"({
      "variables": [{"name": "picked", "type": "News"}],
      "states": [
        {"id": 1, "name": "List", "class": "NewsListIdleEventListener", "slots": {"selectedMarketItem": "picked"},
         "links": {"newsSelected": 2, "closeSelected": 3}},
        {"id": 2, "name": "Detail", "class": "MenuStatesTestRest"},
        {"id": 3, "name": "Closed", "class": "MenuStatesTestRest"}
      ],
      "triggers": {"back": 1}
    })"),
                 "news list");
    // The listener must have subscribed before the push below, or the push would be lost.
    app->StepFrames(2);
    auto* news = canvas->GetHomeViewNews();
    // The first round marks an unread news; the second pushes the same one again, where a toggle
    // would wrongly clear the mark.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto* before = hub.NewsForListViewList().get();
        news->PushButton(hub.NewsList->GetList()[1]);
        app->StepFrames(2);
        EXPECT_EQ(m->CurrentStateName(), "Detail");
        ASSERT_NE(m->Graph()->GetVariable<std::shared_ptr<News>>("picked"), nullptr);
        EXPECT_EQ(m->Graph()->GetVariable<std::shared_ptr<News>>("picked")->NewsId, 12);
        EXPECT_NE(hub.NewsForListViewList().get(), before) << "a new list object, so the views redraw";
        const auto& rows = hub.NewsForListViewList()->GetList();
        EXPECT_FALSE(rows[0].AlreadyRead());
        EXPECT_TRUE(rows[1].AlreadyRead());
        EXPECT_EQ(engine::Preferences::GetInt("NewsPreference-AlreadyRead000012", 0), 1);
        // HasKey is used rather than GetInt because it also catches a stored 0, which would read
        // the same as a missing key.
        EXPECT_FALSE(engine::Preferences::HasKey("NewsPreference-AlreadyRead000001"));
        // Returns to List so that the next round's push finds the listener current again.
        m->SendTrigger("back");
        app->StepFrames(2);
    }
    // A push that arrives while the listener is not current leads nowhere.
    m->SendTrigger("back");
    app->StepFrames(2);
    ASSERT_EQ(m->CurrentStateName(), "List");
    news->OnCloseButtonChanged().OnNext(true);
    app->StepFrames(2);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
    news->PushButton(hub.NewsList->GetList()[0]);
    app->StepFrames(2);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
    // News 1 was never pushed while List was current, so a key here could only come from the push
    // made in Closed.
    EXPECT_FALSE(engine::Preferences::HasKey("NewsPreference-AlreadyRead000001"));
}

// A submit with no character picked (an empty list) neither stores nor moves; close still works.
TEST_F(HomeMenuStatesTest, TheSelectListenerIgnoresASubmitWithoutAPick) {
    auto* m = engine::GameObject::Create("HomeFSM")->AddComponent<engine::StateMachine>();
    m->LoadGraph(json::parse(R"({
      "variables": [{"name": "chosen", "type": "Character"}, {"name": "costume", "type": "Asset"}],
      "states": [
        {"id": 1, "name": "Select", "class": "HomeSelectCharactersIdleEventListener",
         "slots": {"selectedCharacter": "chosen", "selectedCharacterVrmAsset": "costume"},
         "links": {"characterSelected": 2, "closeSelected": 3}},
        {"id": 2, "name": "Chosen", "class": "MenuStatesTestRest"},
        {"id": 3, "name": "Closed", "class": "MenuStatesTestRest"}
      ]
    })"),
                 "select");
    app->StepFrames(2);
    auto* panel = canvas->GetHomeViewSelectCharacters();
    panel->PushSubmitButton();
    app->StepFrames(2);
    EXPECT_EQ(m->CurrentStateName(), "Select");
    // The warning proves that the submit reached the listener and was refused; the unchanged state
    // alone would look the same if the push had been lost.
    EXPECT_TRUE(app->Logs().Contains("submit without a picked character"));
    // Closing after the refused submit shows that the refusal left the listener active.
    panel->PushCloseButton();
    app->StepFrames(2);
    EXPECT_EQ(m->CurrentStateName(), "Closed");
}

}  // namespace
