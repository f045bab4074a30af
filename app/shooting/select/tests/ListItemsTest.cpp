/*
 * Tests the character list and the costume item against real templates, and against an empty
 * content folder to cover missing ones. The fixture starts a headless app with a canvas, and each
 * test creates its objects under that canvas. Character tests put their data into the shared hub,
 * so the hub is reset around each test. Presses are simulated at a widget's screen position, which
 * exercises the button and its subscription as well as the item's own methods.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/assets/Characters.h"
#include "app/frame/CommonDataProvider.h"
#include "app/shooting/select/CharacterContentManager.h"
#include "app/shooting/select/CostumeContent.h"
#include "app/shooting/select/RegisterShootingSelectComponents.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// The app's own item templates (or none, with an empty content folder) on a
// screen-sized canvas; presses go through the UI's pointer routing.
class ListItemsTest : public ::testing::Test {
protected:
    // Also called a second time by the test for missing templates, so it sets up everything a
    // fresh app needs. The component and loader registrations come before the canvas object is
    // created.
    void StartApp(const fs::path& content) {
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        engine::Screen::SetSize(1080, 1920);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        RegisterShootingSelectComponents();
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        // Drops the hub's earlier data, so characters set by one test do not reach the next. Tests
        // therefore have to fill the hub after this call.
        CommonDataProvider::ResetInstanceForTests();
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        canvas = canvasObject->GetTransform();
    }
    void SetUp() override { StartApp(MIROVA_CONTENT_DIR); }
    void TearDown() override {
        // The hub is reset while the app is still running, and the preferences stay open until the
        // app is gone.
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
    }

    // These tests use only the id and the name; the other arguments are filler.
    static std::shared_ptr<Character> MakeCharacter(int id, std::string name) {
        return std::make_shared<Character>(id, std::move(name), OfficeType(1), "chara", 0, 0, 0, 0, 0, 0,
                                           std::vector<AssetPtr>{}, std::nullopt);
    }
    // The id also goes into the resource name, so 31 gives "vrm_31".
    static std::shared_ptr<Asset> MakeCostume(int assetId, std::string displayName) {
        return Asset::InstanceByMinimum(1, "vrm_" + std::to_string(assetId), "", std::nullopt, std::nullopt,
                                        assetId, assetId, std::move(displayName), "thumb", 0);
    }
    // Destroyed objects stay among the children until a frame has run, so those with a pending
    // destruction are left out of the count.
    static std::vector<engine::GameObject*> LiveChildren(engine::GameObject* go) {
        std::vector<engine::GameObject*> out;
        for (auto& c : go->Children())
            if (!c->DestroyPending()) out.push_back(c.get());
        return out;
    }
    // Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper, and the
    // calling test carries on.
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        // Brings the layout up to date before the rectangle is read; otherwise the press could
        // land where the item no longer is.
        engine::Canvas::ForceUpdateCanvases();
        const auto centre = target->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        // Down and up at the same point with the same pointer id make one click; the frame that
        // follows lets its effects run.
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app->StepFrames(1);
    }
    // The manager puts its items under its own object, so the tests read that object's children to
    // see what was made.
    CharacterContentManager* MakeManager() {
        auto* go = engine::GameObject::Create("CharacterList", canvas);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<CharacterContentManager>();
    }

    engine::testing::TempDir temp;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    engine::Transform* canvas = nullptr;
};

TEST_F(ListItemsTest, CharacterListMakesOneNamedItemPerCharacterInListOrder) {
    // The ids 9, 2 and 5 are out of numeric order, so sorting by id would give ミオ, リコ, ナナ and fail
    // the comparison below.
    CommonDataProvider::Instance().Characters =
        std::make_shared<Characters>(std::vector<std::shared_ptr<Character>>{
            MakeCharacter(9, "ナナ"), MakeCharacter(2, "ミオ"), MakeCharacter(5, "リコ")});
    auto* manager = MakeManager();

    manager->GenerateCharacterList();
    manager->GenerateCostumeList();  // lists nothing

    std::vector<std::string> names;
    for (auto* item : LiveChildren(manager->GetGameObject())) {
        auto* text = item->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        names.push_back(text->GetText());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ナナ", "ミオ", "リコ"}));

    manager->ContentListDelete();
    // The deletion shows in the child list only after a frame. The items must go while the list
    // object itself survives, since it is used again below.
    app->StepFrames(1);
    EXPECT_TRUE(manager->GetGameObject()->Children().empty());
    EXPECT_TRUE(manager->GetGameObject()->Alive());

    // A fresh generation after the deletion shows the list once, not twice.
    manager->GenerateCharacterList();
    EXPECT_EQ(LiveChildren(manager->GetGameObject()).size(), 3u);
}

// Covers both ways of having no characters: first the hub has no list at all, then it has a list
// with no entries.
TEST_F(ListItemsTest, CharacterListWithoutCharactersMakesNothing) {
    auto* manager = MakeManager();
    manager->GenerateCharacterList();
    EXPECT_TRUE(manager->GetGameObject()->Children().empty());

    CommonDataProvider::Instance().Characters =
        std::make_shared<Characters>(std::vector<std::shared_ptr<Character>>{});
    manager->GenerateCharacterList();
    EXPECT_TRUE(manager->GetGameObject()->Children().empty());
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Error, ""), 0);
}

// Checks the mark object's active state along with the flag, since a flag that changed without
// Show would leave the two apart.
TEST_F(ListItemsTest, CostumeItemShowsItsNameAndAMarkOnlyWhileSelected) {
    auto* item = CostumeContent::Create(MakeCostume(31, "制服"), canvas);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->contentText.Get(), nullptr);
    ASSERT_NE(item->SelectedImage.Get(), nullptr);
    EXPECT_EQ(item->contentText->GetText(), "制服");
    EXPECT_FALSE(item->GetBool());
    EXPECT_FALSE(item->SelectedImage->ActiveSelf());

    item->Select();
    EXPECT_TRUE(item->GetBool());
    EXPECT_TRUE(item->SelectedImage->ActiveSelf());
    item->DeSelect();
    EXPECT_FALSE(item->GetBool());
    EXPECT_FALSE(item->SelectedImage->ActiveSelf());

    // Another asset shows its own name once prepared again.
    item->SetAsset(MakeCostume(32, "私服"));
    // SelectedBool already runs Show with the new asset. Prepare then repeats it, and must keep
    // the mark on as well as show the new name.
    item->SelectedBool(true);
    EXPECT_EQ(item->GetAsset()->GetAssetId(), 32);
    item->Prepare();
    EXPECT_EQ(item->contentText->GetText(), "私服");
    EXPECT_TRUE(item->SelectedImage->ActiveSelf());
}

TEST_F(ListItemsTest, PressAnnouncesTheCostumeOnlyOnceTheStreamIsReadAndAlwaysSelects) {
    auto* item = CostumeContent::Create(MakeCostume(31, "制服"), canvas);
    ASSERT_NE(item, nullptr);
    // Runs a frame between creating the item and pressing it, as the press relies on the click
    // subscription made in Awake.
    app->StepFrames(1);

    // Before anyone reads the stream a press only selects.
    Tap(item->GetGameObject());
    EXPECT_TRUE(item->GetBool());
    EXPECT_TRUE(item->SelectedImage->ActiveSelf());

    std::vector<int> pushed;
    // A null asset is recorded as 0, so an announcement without a costume would show up in the
    // comparison instead of crashing the test.
    item->OnButtonChanged().Subscribe(
        [&](const std::shared_ptr<Asset>& a) { pushed.push_back(a ? a->GetAssetId() : 0); });
    // Clears the mark left by the first press, so the selected state checked below can only come
    // from the second.
    item->DeSelect();
    Tap(item->GetGameObject());
    // Exactly one entry: the press made before the stream was read is not replayed to the later
    // subscriber.
    EXPECT_EQ(pushed, std::vector<int>{31});
    EXPECT_TRUE(item->GetBool());
    EXPECT_TRUE(app->Logs().Contains("PushButton"));
    EXPECT_TRUE(app->Logs().Contains("SelectedBool"));
}

TEST_F(ListItemsTest, MissingTemplatesAreReportedAndMakeNothing) {
    // SetUp has already started an app with the real templates, so that one is shut down, app
    // first and preferences second, before another starts on an empty folder. TearDown then ends
    // the second app.
    app.reset();
    engine::Preferences::Close();
    fs::create_directories(temp.Path() / "empty");
    StartApp(temp.Path() / "empty");
    // Set after StartApp, which resets the hub. With one character present, an empty list below
    // can only be due to the missing template.
    CommonDataProvider::Instance().Characters =
        std::make_shared<Characters>(std::vector<std::shared_ptr<Character>>{MakeCharacter(9, "ナナ")});

    auto* manager = MakeManager();
    manager->GenerateCharacterList();
    EXPECT_TRUE(manager->GetGameObject()->Children().empty());
    // The log has to contain the template's path, so that the missing template can be identified.
    EXPECT_TRUE(app->Logs().Contains("Camera/CharacterContent"));

    EXPECT_EQ(CostumeContent::Create(MakeCostume(31, "制服"), canvas), nullptr);
    EXPECT_TRUE(app->Logs().Contains("Camera/CostumeContent"));
    // The failed Create must leave nothing behind on the canvas, so the manager's object is its
    // single child.
    EXPECT_TRUE(LiveChildren(canvas->GetGameObject()).size() == 1u);  // only the list object
}

}  // namespace
