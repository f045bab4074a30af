/*
 * Exercises the canvas layers, the main camera's registration, some small view and button
 * components and the loading banner, by placing templates or building objects by hand and then
 * stepping frames, sending events or switching scenes. Several checks stand on either side of
 * app.StepFrames, because the camera's registration and the close button's binding take effect
 * only once a frame has run. ViewLoadingTest adds a catalogue of picture files and an overlay
 * whose activation drives the view, and it recognises the picture on show by its width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/assets/BackGroundDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/AbstractViewBehaviour.h"
#include "app/ui/CommonButton.h"
#include "app/ui/CommonLowerLayerCanvas.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/LoadIndicator.h"
#include "app/ui/MainCamera.h"
#include "app/ui/ViewLoading.h"
#include "app/ui/ViewWithCloseButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/uinav/UiNavigator.h"

using namespace mirova;
using uitest::UiTest;

namespace {

class CanvasTest : public UiTest {};

// HideLoading is the single event that closes whichever of the three overlays is open. The
// inactive check at the top of a pass also shows that events sent for earlier overlays did not
// switch this one on.
TEST_F(CanvasTest, UpperCanvasShowsAndHidesTheLoadingOverlaysByEvent) {
    Place("Common/UI/CommonUpperLayerCanvas");
    auto* upper = CommonUpperLayerCanvasBehaviour::Instance(false);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->GetRectTransform()->Size(), glm::vec2(1080, 1920));  // the whole screen
    struct Case {
        const char* event;
        LoadingCanvas* overlay;
    };
    for (const Case& c : {Case{"ShowLoading", upper->GetLoadingCanvas()},
                          Case{"ShowSimpleLoading", upper->GetSimpleLoadingCanvas()},
                          Case{"ShowCommunicationLoading", upper->GetCommunicationLoadingCanvas()}}) {
        SCOPED_TRACE(c.event);
        ASSERT_NE(c.overlay, nullptr);
        EXPECT_FALSE(c.overlay->GetGameObject()->ActiveSelf());
        c.overlay->StartAnimation();
        engine::UiNavigator::Send(c.event);
        EXPECT_TRUE(c.overlay->GetGameObject()->ActiveSelf());
        engine::UiNavigator::Send("HideLoading");
        c.overlay->StopAnimation();
        EXPECT_FALSE(c.overlay->GetGameObject()->ActiveSelf());
    }
    // The count covers the whole test, so a warning logged while the template is placed fails it
    // as well.
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Warning), 0);
}

TEST_F(CanvasTest, CanvasesAreResidentAndFoundWithoutCreation) {
    // Nothing is placed yet, so a null result shows that passing false only looks the canvas up
    // and does not create one.
    EXPECT_EQ(CommonLowerLayerCanvas::Instance(false), nullptr);
    Place("Common/UI/CommonLowerLayerCanvas");
    Place("Common/UI/CommonUpperLayerCanvas");
    auto* lower = CommonLowerLayerCanvas::Instance(false);
    ASSERT_NE(lower, nullptr);
    // The template puts the background display on the canvas's picture and names it.
    ASSERT_NE(lower->GetBackGroundDisplay(), nullptr);
    EXPECT_EQ(lower->GetBackGroundDisplay()->GetGameObject()->Name(), "BackGround");
    EXPECT_EQ(lower->GetBackGroundDisplay()->GetGameObject()->GetTransform()->Parent(), lower->GetTransform());
    // The scene switch would take ordinary scene objects with it. Comparing with the earlier
    // pointer shows that the same lower canvas lived through it, not a fresh copy.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    EXPECT_EQ(CommonLowerLayerCanvas::Instance(false), lower);
    EXPECT_NE(CommonUpperLayerCanvasBehaviour::Instance(false), nullptr);
}

TEST_F(CanvasTest, MainCameraRegistersItselfAndSurvivesSceneLoads) {
    auto* go = Place("Common/MainCamera");
    auto& hub = CommonDataProvider::Instance();
    // Placing the template does not fill the slot. Code that reads hub.MainCamera in the same
    // frame must expect it to be empty.
    EXPECT_FALSE(hub.MainCamera);
    app.StepFrames(1);
    ASSERT_TRUE(hub.MainCamera);
    EXPECT_EQ(hub.MainCamera->GetGameObject(), go);
    ASSERT_NE(hub.MainCamera->GetCamera(), nullptr);
    EXPECT_EQ(hub.MainCamera->GetCamera()->GetGameObject(), go);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    EXPECT_TRUE(hub.MainCamera);
    engine::DestroyImmediate(go);
    EXPECT_FALSE(hub.MainCamera);  // the slot reads empty once the object is gone
}

// Four presses are made but three count. The first comes before OnCloseButtonChanged has created
// the stream, two go through the bound button and one is a direct call on the view.
TEST_F(CanvasTest, ViewWithCloseButtonPublishesEachClosePress) {
    auto* view = engine::GameObject::Create("Panel");
    auto* button = GeneralDialogueButton::Create(DialogueButtonData::InstanceForGeneralDialogueButton("×"),
                                                 view->GetTransform());
    ASSERT_NE(button, nullptr);
    auto* v = view->AddComponent<ViewWithCloseButton>();
    v->closeButton = engine::Ref<DialogButtonBase>(button);
    v->PushCloseButton();  // before the stream is made: dropped
    int presses = 0;
    v->OnCloseButtonChanged().Subscribe([&](const bool& b) { presses += b ? 1 : 0; });
    app.StepFrames(1);  // starts: binds the button
    button->PushButton();
    button->PushButton();
    v->PushCloseButton();
    EXPECT_EQ(presses, 3);
}

// The test records the frames at which the angle moves, so both the interval and the size of the
// turn are pinned. Three turns of -60 give -180, which reads back as 180.
TEST_F(CanvasTest, LoadIndicatorTurnsSixtyDegreesEveryNinthFrame) {
    auto* go = engine::GameObject::Create("Indicator");
    go->AddComponent<engine::RectTransform>();
    auto* image = go->AddComponent<engine::Image>();
    auto* indicator = go->AddComponent<LoadIndicator>();
    indicator->indicator = engine::Ref<engine::Image>(image);
    auto z = [&] { return go->GetTransform()->LocalEulerAngles().z; };
    std::vector<int> stepFrames;
    float last = z();
    for (int frame = 1; frame <= 27; ++frame) {
        app.StepFrames(1);
        if (std::abs(z() - last) > 1e-3f) stepFrames.push_back(frame);
        last = z();
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{9, 18, 27}));
    EXPECT_NEAR(z(), 180.0f, 1e-2f);  // 0 - 60 - 60 - 60, wrapped
}

// The expected template name is this class's name with ViewBehaviour cut off and View- put in
// front, so renaming the class means changing the strings in the test below.
class ExampleViewBehaviour : public AbstractViewBehaviour<ExampleViewBehaviour> {};

TEST_F(CanvasTest, ViewAndButtonTemplates) {
    EXPECT_EQ(AbstractViewBehaviour<ExampleViewBehaviour>::TemplateName(), "View-Example");
    EXPECT_EQ(AbstractViewBehaviour<ExampleViewBehaviour>::Instantiate(), nullptr);  // no such template here
    EXPECT_TRUE(app.Logs().Contains("View-Example"));

    auto* parent = engine::GameObject::Create("Parent");
    // The parent is moved off the origin so the two ways of parenting differ: keeping the local
    // placement would put the button at x = 5, keeping the world placement leaves it at 0.
    parent->GetTransform()->SetPosition({5, 0, 0});
    auto* button = CommonButton::Instantiate(parent);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(button->GetTransform()->Position().x, 0.0f);  // its world placement was kept
    button->SetText("決定");
    EXPECT_EQ(button->text->GetText(), "決定");
}

class ViewLoadingTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the lines below already use its content folder.
        UiTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto file = content.root / "catalog" / ("event" + std::to_string(i) + ".png");
            // Picture i is 4 + i pixels wide, giving 4, 5 and 6, so a width alone identifies the
            // entry.
            uitest::WritePng(file, 4 + i, 2, static_cast<std::uint8_t>(50 * i));
            entries.push_back({true, file.string()});
        }
        // The source returns the member as it stands at the call, so a test can edit entries after
        // set-up and the next showing sees the change.
        ViewLoading::SetCatalogSource([this] { return entries; });
        overlay = engine::GameObject::Create("Loading");
        // The overlay is switched off before the banner is added, so the view is fully wired
        // before ShowOnce first activates it.
        overlay->SetActive(false);
        auto* banner = engine::GameObject::Create("Banner", overlay->GetTransform());
        banner->AddComponent<engine::RectTransform>();
        image = banner->AddComponent<engine::Image>();
        view = banner->AddComponent<ViewLoading>();
        view->bannerImage = engine::Ref<engine::Image>(image);
    }
    void TearDown() override {
        // The source captures this fixture and is set on the class itself, so it must be replaced
        // before the fixture goes away.
        ViewLoading::SetCatalogSource({});
        UiTest::TearDown();
    }
    // Shows the overlay for a frame and hides it again.
    void ShowOnce() {
        overlay->SetActive(true);
        app.StepFrames(1);
        overlay->SetActive(false);
    }
    // Gives -1 when no sprite is set, a value no real picture can have.
    int ShownWidth() const {
        auto* sprite = image->GetSprite();
        return sprite ? sprite->GetTexture()->Width() : -1;
    }

    std::vector<ViewLoading::CatalogEntry> entries;
    engine::GameObject* overlay = nullptr;
    engine::Image* image = nullptr;
    ViewLoading* view = nullptr;
};

TEST_F(ViewLoadingTest, EachShowingAdvancesToTheNextPictureAndWraps) {
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 4);  // picture 1
    ASSERT_NE(view->NextBanner(), nullptr);
    EXPECT_TRUE(view->NextBanner()->isPrepare());  // picture 2 preloaded
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 5);
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 6);
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 4);  // wrapped
    EXPECT_EQ(view->CurrentIndex(), 0);
}

// The second showing finds entry 1 not downloaded and stays on width 4. It does not skip ahead to
// entry 2, so once the flag is set the third showing gives width 5.
TEST_F(ViewLoadingTest, APictureNotYetOnTheDeviceKeepsTheCurrentOneUntilALaterShowing) {
    entries[1].isDownload = false;
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 4);
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 4);  // picture 2 is not there yet
    entries[1].isDownload = true;
    ShowOnce();
    EXPECT_EQ(ShownWidth(), 5);
}

TEST_F(ViewLoadingTest, AnEmptyCatalogueOrABadFileLeavesTheDefaultPicture) {
    // The file exists but holds plain text, so loading fails on its contents and not on a missing
    // path. The stream is a temporary, closed and flushed before the view reads the file.
    std::filesystem::path bad = content.root / "catalog" / "bad.png";
    { std::ofstream(bad) << "not a picture"; }
    entries = {{true, bad.string()}};
    ShowOnce();
    EXPECT_EQ(image->GetSprite(), nullptr);  // the default (none set here)
    entries.clear();
    ShowOnce();
    EXPECT_EQ(image->GetSprite(), nullptr);
    // An empty catalogue is reported as index -1, not 0, so callers must not use the index without
    // checking it.
    EXPECT_EQ(view->CurrentIndex(), -1);
}

}  // namespace
