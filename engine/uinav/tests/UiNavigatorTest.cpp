/*
 * Runs the navigator against scene files in a headless application: events are sent by name, and
 * the tests then look at which objects are active, which popups are listed, what the stream
 * delivered and what was logged. The fixture loads NavHome before each test, and some tests go on
 * to load a second scene to see which navigation data survives. The last test needs no scene
 * content of its own and feeds small JSON texts straight to the parser.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"
#include "engine/uinav/UiPopup.h"

using namespace engine;
using nlohmann::json;

namespace {

const std::string kContent = std::string(MIROVA_TEST_DATA_DIR) + "/content";

class UiNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types must be known before the load, since the tests rely on components
        // that come with the scene's objects.
        RegisterUiNavComponents();
        ASSERT_TRUE(SceneManager::LoadSceneNow("NavHome"));
    }

    // Splits at the first slash: "Canvas/Main" finds the root "Canvas" and then "Main" below it. A
    // path without a slash is a root name, and a missing root gives nullptr.
    static GameObject* At(std::string_view path) {
        auto slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        return root->FindByPath(path.substr(slash + 1));
    }
    // A missing object also counts as not active, so a false result alone does not prove that the
    // object exists.
    static bool Active(std::string_view path) {
        GameObject* go = At(path);
        return go && go->ActiveSelf();
    }

    // Being a fixture member, the application is new for each test and already stands when SetUp
    // loads the scene.
    engine::testing::HeadlessApp app{1.0 / 60.0, kContent};
};

TEST_F(UiNavigatorTest, EventsShowAndHideViewsAsTheSceneFileMapsThem) {
    struct Step {
        const char* event;
        bool main, drawer, menu;
    };
    // The steps build on each other. "Menu" leaves the drawer alone, so it is still open in the
    // second row, but closed in the last two because "ToMain" closed it in between.
    const Step steps[] = {
        {"OpenDrawerMenu", true, true, false}, {"Menu", false, true, true},  {"ToMain", true, false, false},
        {"Unmapped", true, false, false},  // no view answers: nothing changes
        {"Menu", false, false, true},          {"Menu", false, false, true},  // sending twice is harmless
    };
    for (const Step& s : steps) {
        UiNavigator::Send(s.event);
        EXPECT_EQ(Active("Canvas/Main"), s.main) << s.event;
        EXPECT_EQ(Active("Canvas/Drawer"), s.drawer) << s.event;
        EXPECT_EQ(Active("Canvas/Menu"), s.menu) << s.event;
    }
}

TEST_F(UiNavigatorTest, PopupsStackAndCanBeHidden) {
    auto& nav = UiNavigator::Current();
    GameObject* dialog = At("Canvas/Dialog");
    GameObject* notice = At("Canvas/Notice");
    nav.SendEvent("ShowGeneralDialogue");
    nav.SendEvent("ShowNotice");
    // ShownPopups lists oldest first, so the notice, shown second, is the top.
    EXPECT_EQ(nav.ShownPopups(), (std::vector<GameObject*>{dialog, notice}));
    nav.SendEvent("Hide");  // the top one
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_TRUE(dialog->ActiveSelf());
    nav.SendEvent("ShowNotice");
    nav.SendEvent("ShowGeneralDialogue");  // shown again: moves to the top
    EXPECT_EQ(nav.ShownPopups(), (std::vector<GameObject*>{notice, dialog}));
    // The notice now lies below the dialogue, so this shows that closing by name does not depend
    // on being on top.
    nav.SendEvent("CloseNotice");
    EXPECT_EQ(nav.ShownPopups(), (std::vector<GameObject*>{dialog}));
    // Puts a second popup up again, so that "Close" has to hide more than the top one.
    nav.SendEvent("ShowNotice");
    nav.SendEvent("Close");
    EXPECT_TRUE(nav.ShownPopups().empty());
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_FALSE(nav.HideTopPopup());  // nothing left
}

TEST_F(UiNavigatorTest, PopupComponentHidesItsOwnPopup) {
    auto& nav = UiNavigator::Current();
    auto* popup = At("Canvas/Dialog")->GetComponent<UiPopup>();
    ASSERT_NE(popup, nullptr);
    nav.SendEvent("ShowNotice");
    nav.SendEvent("ShowGeneralDialogue");
    EXPECT_TRUE(popup->IsShown());
    // The dialogue is on top of the notice here; hiding it through its component must leave the
    // notice listed.
    popup->Hide();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(nav.ShownPopups(), (std::vector<GameObject*>{At("Canvas/Notice")}));
    popup->Show();
    EXPECT_TRUE(popup->GetGameObject()->ActiveSelf());
    // Showing it again puts it at the back of the list, which is the top of the stack.
    EXPECT_EQ(nav.ShownPopups().back(), popup->GetGameObject());
}

TEST_F(UiNavigatorTest, PopupsClosedOrDestroyedElsewhereLeaveTheStack) {
    auto& nav = UiNavigator::Current();
    nav.SendEvent("ShowGeneralDialogue");
    nav.SendEvent("ShowNotice");
    // One popup is destroyed and the other switched off directly, without telling the navigator.
    // Both must be gone from the next query.
    DestroyImmediate(At("Canvas/Notice"));
    At("Canvas/Dialog")->SetActive(false);
    EXPECT_TRUE(nav.ShownPopups().empty());
    EXPECT_FALSE(nav.HideTopPopup());
}

TEST_F(UiNavigatorTest, EveryEventGoesOutOnTheStreamAfterItsViewsSwitched) {
    std::vector<std::string> seen;
    bool mainActiveWhenHeard = false;
    auto sub = UiNavigator::Current().OnEventSent().Subscribe([&](const std::string& e) {
        seen.push_back(e);
        // The state is recorded inside the callback, because a check after Send could not tell
        // whether the views switched before or after the event went out.
        if (e == "ToMain") mainActiveWhenHeard = Active("Canvas/Main");
    });
    // "Menu" turns Main off first, so that "ToMain" has a visible change to make.
    UiNavigator::Send("Menu");
    UiNavigator::Send("Unmapped");
    UiNavigator::Send("ToMain");
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu", "Unmapped", "ToMain"}));
    EXPECT_TRUE(mainActiveWhenHeard);
    sub.Dispose();
    UiNavigator::Send("Menu");
    // The count stays at 3: the event sent after Dispose is not heard.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiNavigatorTest, ResidentCanvasKeepsItsDataAcrossSceneLoadsAndSceneDataIsReplaced) {
    // Takes the canvas out of the scene's lifetime, so its component and the map it added outlast
    // the load below.
    DontDestroyOnLoad(GameObject::Find("UpperCanvas"));
    UiNavigator::Send("ShowLoading");
    EXPECT_TRUE(Active("UpperCanvas/Loading"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("NavOther"));
    UiNavigator::Send("ShowSimpleLoading");
    EXPECT_TRUE(Active("UpperCanvas/SimpleLoading"));
    // Loading was shown before the scene change and SimpleLoading after it; one event from the
    // resident map must hide both.
    UiNavigator::Send("HideLoading");
    EXPECT_FALSE(Active("UpperCanvas/Loading"));
    EXPECT_FALSE(Active("UpperCanvas/SimpleLoading"));
    UiNavigator::Send("Shop");
    EXPECT_TRUE(Active("Canvas/Shop"));
    UiNavigator::Send("ToMain");  // the new scene's meaning of the event
    EXPECT_TRUE(Active("Canvas/Main"));
    EXPECT_FALSE(Active("Canvas/Shop"));
    EXPECT_EQ(UiNavigator::Current().FindView("Drawer"), nullptr);  // the old scene's views are gone
    EXPECT_EQ(UiNavigator::Current().FindView("Loading"), At("UpperCanvas/Loading"));
}

TEST_F(UiNavigatorTest, DestroyedResidentCanvasTakesItsDataAlong) {
    DestroyImmediate(GameObject::Find("UpperCanvas"));
    EXPECT_EQ(UiNavigator::Current().FindView("Loading"), nullptr);
    UiNavigator::Send("ShowLoading");  // no map answers any more
    // A map left behind would find no object for its view and log a warning that contains the
    // event name, so silence shows that it was removed.
    EXPECT_FALSE(app.Logs().Contains("ShowLoading"));
    UiNavigator::Send("Menu");  // the scene's own data is untouched
    EXPECT_TRUE(Active("Canvas/Menu"));
}

TEST_F(UiNavigatorTest, MissingViewObjectIsWarnedAboutAndTheRestApplies) {
    UiNavigator::Send("GhostEvent");
    // The expected text starts with the source that ReadSceneData gives the map, followed by the
    // event and the path from ResolveOrWarn.
    EXPECT_TRUE(app.Logs().Contains(
        R"(scene "NavHome": navigation: event "GhostEvent": no object at "Canvas/Ghost")"));
}

TEST_F(UiNavigatorTest, BrokenSceneNavigationIsRefusedWithAnErrorNamingTheSceneAndEvent) {
    // The load itself succeeds. One misspelt name refuses the whole map, and the map of NavHome is
    // already gone, so even "Main" is unknown afterwards.
    ASSERT_TRUE(SceneManager::LoadSceneNow("NavBroken"));
    EXPECT_TRUE(app.Logs().Contains(
        R"(scene "NavBroken": navigation: event "ToMain": "show" names unknown view "Mian")"));
    EXPECT_EQ(UiNavigator::Current().FindView("Main"), nullptr);
}

TEST_F(UiNavigatorTest, BadNavigationDataIsRefused) {
    struct Case {
        const char* data;
        const char* message;
    };
    // Each row breaks one rule of the format and gives the part of the message that identifies it.
    const Case cases[] = {
        {R"([])", "navigation data is a JSON object"},
        {R"({"screens": {}})", R"(unknown key "screens")"},
        {R"({"views": {"A": 3}})", R"(views "A": the object path must be a string)"},
        {R"({"views": {"A": "X"}, "popups": {"A": "Y"}})", R"("A" is named twice)"},
        {R"({"views": {"A": "X"}, "events": {"E": {"popup": ["A"]}}})",
         R"(event "E": "popup": "A" is not a popup)"},
        {R"({"popups": {"P": "X"}, "events": {"E": {"show": ["P"]}}})",
         R"(event "E": "show": "P" is a popup)"},
        {R"({"events": {"E": {"hidePopups": "some"}}})",
         R"(event "E": "hidePopups" is "all", "top" or an array)"},
        {R"({"events": {"E": {"show": "A"}}})", R"(event "E": "show" must be an array of names)"},
        {R"({"events": {"E": {"flash": []}}})", R"(event "E": unknown key "flash")"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            NavigationMap::Parse(json::parse(c.data), "test data");
        } catch (const NavigationError& e) {
            error = e.what();
        }
        // If the parser accepts the data, error stays empty and both checks fail.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.data << "\n  got: " << error;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // source name.
        EXPECT_EQ(error.rfind("test data: ", 0), 0u) << error;
    }
}

}  // namespace
