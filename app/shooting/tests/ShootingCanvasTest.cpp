/*
 * Loads the Camera and AR shooting scenes headlessly and checks their canvases, navigators, button
 * streams and stored data. Canvas tests fetch the loaded scene's canvas, and some publish it with
 * a new navigator to the common hub. Navigator calls send named events through the shared UI
 * navigator, and their effect is read back from which views are active or where the drawer stands.
 * The fixture switches off the scenes' own state graphs after loading, so views change only as the
 * tests ask. Data providers outlive scenes, so the fixture resets them around each test.
 */
#include <functional>
#include <string>
#include <vector>

#include "ShootingTestFixture.h"
#include "app/characters/touch/TouchDetector.h"
#include "app/home/HomeMenuMover.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ArUiNavigator.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraUiNavigator.h"
#include "app/shooting/DestroyCameraStatic.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/uinav/UiNavigator.h"

using namespace mirova;
using shootingtest::ShootingTest;

namespace {

// It overrides nothing, so a graph that enters it has no code there to move it on, and a test can
// read the state it ended in.
class WaitHere : public engine::State {};

class ShootingCanvasTest : public ShootingTest {
protected:
    // What the canvas preparation of a scene does: its canvas and a new
    // navigator go to the hub.
    template <class Canvas, class Navigator>
    Canvas* Publish() {
        // Passing false looks the canvas up without creating one, so a scene that lacks it leaves
        // the hub untouched and gives nullptr.
        auto* canvas = Canvas::Instance(false);
        if (!canvas) return nullptr;
        auto& hub = CommonDataProvider::Instance();
        hub.CurrentCameraCanvas.Set(canvas);
        hub.CurrentCameraUiNavigator = std::make_shared<Navigator>();
        return canvas;
    }
    // Asks for activity in the hierarchy, so a view under an inactive parent counts as hidden. A
    // null view also counts as hidden, which is why the tests check the slots for null before they
    // rely on a false result.
    static bool Shown(engine::Component* view) { return view && view->GetGameObject()->ActiveInHierarchy(); }
    std::vector<std::string> sent;
};

TEST_F(ShootingCanvasTest, TheCameraScenesCanvasAndNavigatorReachTheScreenThroughTheHub) {
    LoadScene("Camera");
    auto* canvas = Publish<CameraCanvas, CameraUiNavigator>();
    ASSERT_NE(canvas, nullptr);
    auto& hub = CommonDataProvider::Instance();
    ICameraCanvas* shown = hub.CurrentCameraCanvas.Get();
    // The hub holds the interface, so the canvas is converted to that type before the two
    // addresses are compared.
    ASSERT_EQ(shown, static_cast<ICameraCanvas*>(canvas));
    // Every slot names a view of this scene.
    ASSERT_NE(shown->GetCameraViewCommon(), nullptr);
    ASSERT_NE(shown->GetCameraViewShootMenu(), nullptr);
    ASSERT_NE(shown->GetCameraViewCharacterSelectMenu(), nullptr);
    ASSERT_NE(shown->GetCameraShootPreview(), nullptr);
    ASSERT_NE(shown->GetCameraMovieShootPreview(), nullptr);
    ASSERT_NE(shown->GetCameraDrawerMenu(), nullptr);
    ASSERT_NE(shown->GetHomeMenuMover(), nullptr);
    // The mover sits on the drawer menu's own object, so moving it moves the whole drawer.
    EXPECT_EQ(shown->GetHomeMenuMover()->GetGameObject(), shown->GetCameraDrawerMenu()->GetGameObject());
    EXPECT_TRUE(Shown(shown->GetCameraViewCommon()));
    EXPECT_FALSE(Shown(shown->GetCameraViewCharacterSelectMenu()));

    // The shared states only ever use the two slots.
    auto& nav = *hub.CurrentCameraUiNavigator;
    // No frame is stepped between a navigator call and its checks, so the views have to switch
    // within the call itself.
    nav.GotoSelectCharacterMenu();
    EXPECT_TRUE(Shown(shown->GetCameraViewCharacterSelectMenu()));
    EXPECT_FALSE(Shown(shown->GetCameraViewCommon()));
    EXPECT_FALSE(Shown(shown->GetCameraViewShootMenu()));
    nav.GotoShootPreview();
    EXPECT_TRUE(Shown(shown->GetCameraShootPreview()));
    EXPECT_FALSE(Shown(shown->GetCameraViewCharacterSelectMenu()));
    nav.GotoMain();
    EXPECT_TRUE(Shown(shown->GetCameraViewCommon()));
    EXPECT_TRUE(Shown(shown->GetCameraViewShootMenu()));
    EXPECT_FALSE(Shown(shown->GetCameraShootPreview()));

    // A second preparation makes a new navigator; the canvas stays the scene's one.
    auto first = hub.CurrentCameraUiNavigator;
    Publish<CameraCanvas, CameraUiNavigator>();
    // `first` still owns the old navigator, so the new one cannot reuse its address and the
    // inequality is meaningful.
    EXPECT_NE(hub.CurrentCameraUiNavigator, first);
    EXPECT_EQ(CameraCanvas::Instance(false), canvas);
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Warning, "navigation"), 0);
}

TEST_F(ShootingCanvasTest, TheDrawerSlidesInOnOpenDrawerMenuAndOutOnToMain) {
    LoadScene("Camera");
    auto* canvas = Publish<CameraCanvas, CameraUiNavigator>();
    ASSERT_NE(canvas, nullptr);
    auto* mover = canvas->GetHomeMenuMover();
    auto* rect = mover->MyRectTransform();
    ASSERT_NE(rect, nullptr);
    const float height = mover->drawerMenuTransform->Size().y;
    // With a height of zero the open and closed positions would coincide, and the checks below
    // would prove nothing.
    ASSERT_GT(height, 0.0f);
    // Starting from a known zero shows that the -height read afterwards comes from
    // SetDefaultPosition.
    rect->SetAnchoredPosition({0, 0});
    mover->SetDefaultPosition();  // what the canvas preparation does
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -height);

    auto& nav = *CommonDataProvider::Instance().CurrentCameraUiNavigator;
    nav.GotoOpenedDrawerMenu();
    // A single frame must leave the drawer strictly between its two ends, which tells a slide from
    // a jump.
    app.StepFrames(1);
    const float early = rect->AnchoredPosition().y;
    EXPECT_GT(early, -height);
    EXPECT_LT(early, 0.0f);
    app.StepFrames(40);  // more than half a second at 60 frames a second
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f);
    nav.GotoMain();
    app.StepFrames(40);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -height);
}

TEST_F(ShootingCanvasTest, TheARScenesCanvasAddsThePlaneDetectionPanelAndItsEvents) {
    LoadScene("AR");
    // Each scene carries its own canvas type, so the camera lookup finds nothing while AR is
    // loaded.
    EXPECT_EQ(CameraCanvas::Instance(false), nullptr);
    auto* canvas = Publish<ARCanvas, ArUiNavigator>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetARPlaneDetection(), nullptr);
    ASSERT_NE(canvas->GetCameraDrawerMenu(), nullptr);
    // A local navigator does as well as the hub's, because the events go through the shared
    // current UI navigator and not through the instance.
    ArUiNavigator nav;
    nav.GotoPositionReset();
    EXPECT_TRUE(Shown(canvas->GetARPlaneDetection()));
    EXPECT_FALSE(Shown(canvas->GetCameraViewCommon()));
    nav.GotoStartAR();
    EXPECT_FALSE(Shown(canvas->GetARPlaneDetection()));
    EXPECT_TRUE(Shown(canvas->GetCameraViewCommon()));
    EXPECT_TRUE(Shown(canvas->GetCameraViewShootMenu()));
}

TEST_F(ShootingCanvasTest, BothScenesLoadWithoutAnyWarning) {
    // The touch source is resident, placed once at start-up.
    ASSERT_NE(TouchDetector::Instance(true), nullptr);
    for (const char* scene : {"Camera", "AR"}) {
        SCOPED_TRACE(scene);
        // Clearing before the load ties every entry read below to the scene named in the trace.
        app.Logs().Clear();
        LoadScene(scene);
        // LoadScene has already stepped one frame, so warnings from three frames in all are
        // caught.
        app.StepFrames(2);
        for (const auto& e : app.Logs().Entries()) {
            // ADD_FAILURE does not stop the test, so all offending messages of both scenes are
            // reported in one run.
            if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.message;
        }
    }
}

TEST_F(ShootingCanvasTest, EachNavigatorOperationSendsItsOwnEvent) {
    auto sub = engine::UiNavigator::Current().OnEventSent().Subscribe(
        [this](const std::string& e) { sent.push_back(e); });
    // The order is that of the calls in runAll. Some events differ from their method's name:
    // GotoMovieRecordingMenu sends "ChangedVideoRecording" and GotoOpenedDrawerMenu sends
    // "OpenDrawerMenu".
    const std::vector<std::string> shared = {"OpenDrawerMenu",        "ToMain",       "SelectCharacterMenu",
                                             "SelectCostumeMenu",     "ShootPreview", "MovieShootPreview",
                                             "ChangedVideoRecording", "PhotoSaved",   "MovieSaved"};
    // Taking the interface lets the same nine calls run against both navigators.
    auto runAll = [](ICameraUiNavigator& n) {
        n.GotoOpenedDrawerMenu();
        n.GotoMain();
        n.GotoSelectCharacterMenu();
        n.GotoSelectCostumeMenu();
        n.GotoShootPreview();
        n.GotoMovieShootPreview();
        n.GotoMovieRecordingMenu();
        n.GotoPhotoSaved();
        n.GotoMovieSaved();
    };
    CameraUiNavigator camera;
    runAll(camera);
    // Comparing whole vectors checks the order too, and that each call sends exactly one event.
    EXPECT_EQ(sent, shared);
    sent.clear();
    ArUiNavigator ar;
    runAll(ar);
    ar.GotoPositionReset();
    ar.GotoStartAR();
    // The AR navigator must send the nine shared events unchanged, then its own two, eleven in
    // all.
    auto expected = shared;
    expected.push_back("PositionReset");
    expected.push_back("StartAR");
    EXPECT_EQ(sent, expected);
    // The handler writes to this fixture's `sent`, so it must not stay subscribed once the test
    // object is gone.
    sub.Dispose();
}

TEST_F(ShootingCanvasTest, TheButtonViewsPublishTouchesOnlyOnceTheirStreamsAreRead) {
    LoadScene("Camera");
    auto* canvas = CameraCanvas::Instance(false);
    ASSERT_NE(canvas, nullptr);
    auto* common = canvas->GetCameraViewCommon();
    auto* shoot = canvas->GetCameraViewShootMenu();
    // The record buttons take turns with the shoot button in the layout; show them all to touch them.
    shoot->movieShootButton->GetGameObject()->SetActive(true);
    shoot->shootButton->GetGameObject()->SetActive(false);

    // The stream is kept as a function because calling the accessor is what makes the view start
    // publishing. Storing the stream itself would read it before the first tap and spoil the
    // dropped-touch check.
    struct Case {
        const char* name;
        engine::Button* button;
        std::function<const engine::Subject<bool>&()> stream;
    };
    // Each lambda spells out a reference return type; plain deduction would return the subject by
    // value, and the subscription would not be made on the view's own stream.
    std::vector<Case> cases = {
        {"home", common->toHomeButton.Get(), [&]() -> const auto& {return common->OnToHomeButtonChanged();
}
}  // namespace
, {"ar", common->toArButton.Get(), [&]() -> const auto& {return common->OnToArButtonChanged();
}
}
, {"character",
   common->selectCharacterButton.Get(), [&]() -> const auto& {return common->OnSelectCharacterButtonChanged();
}
}
, {"common reset", common->resetButton.Get(), [&]() -> const auto& {return common->OnResetButtonChanged();
}
}
, {"menu reset", shoot->resetButton.Get(), [&]() -> const auto& {return shoot->OnResetButtonChanged();
}
}
, {"switch",
   shoot->switchShootTypeButton.Get(), [&]() -> const auto& {return shoot->OnSwitchShootTypeButtonChanged();
}
}
, {"movie", shoot->movieShootButton.Get(), [&]() -> const auto& {return shoot->OnMovieShootButtonChanged();
}
}
,
}
;
for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(c.button);  // nobody has read the stream: dropped
    std::vector<bool> got;
    auto sub = c.stream().Subscribe([&](const bool& v) { got.push_back(v); });
    // The earlier tap was dropped, not queued, so subscribing replays nothing.
    EXPECT_TRUE(got.empty());
    Tap(c.button);
    Tap(c.button);
    // One true per tap: the release adds no false of its own.
    EXPECT_EQ(got, (std::vector<bool>{true, true}));
    // The handler refers to `got`, which ends with this pass of the loop, so the subscription has
    // to end first.
    sub.Dispose();
}
// The recording button takes the movie button's place while a movie is recorded.
shoot->movieShootButton->GetGameObject()->SetActive(false);
shoot->movieRecordingButton->GetGameObject()->SetActive(true);
std::vector<bool> recording;
// Subscribing comes before the tap, since a touch made earlier would be lost.
auto sub = shoot->OnMovieRecordingButtonChanged().Subscribe([&](const bool& v) { recording.push_back(v); });
Tap(shoot->movieRecordingButton.Get());
EXPECT_EQ(recording, std::vector<bool>{true});
sub.Dispose();
}

TEST_F(ShootingCanvasTest, ThePhotoButtonPublishesOnlyAfterASubscription) {
    LoadScene("Camera");
    auto* shoot = CameraCanvas::Instance(false)->GetCameraViewShootMenu();
    int presses = 0;
    // Nothing has read the stream yet, so this press must leave no trace in the count.
    shoot->PushShootButton();
    // A false adds 100, so it cannot pass for a press: one true and one false would give 101, not
    // 2.
    auto sub = shoot->OnShootButtonChanged().Subscribe([&](const bool& v) { presses += v ? 1 : 100; });
    EXPECT_EQ(presses, 0);
    Tap(shoot->shootButton.Get());
    EXPECT_EQ(presses, 1);
    // Calling the handler directly publishes just as a tap does, taking the count from 1 to 2.
    shoot->PushShootButton();
    EXPECT_EQ(presses, 2);
    sub.Dispose();
}

TEST_F(ShootingCanvasTest, HidingTheUiDeactivatesItsObjectsAndShowingActivatesThemAll) {
    LoadScene("Camera");
    auto* canvas = CameraCanvas::Instance(false);
    // The size is asserted first because index 1 is used right after.
    ASSERT_EQ(canvas->uiViewObjects.size(), 3u);
    auto* shootMenu = canvas->uiViewObjects[1].Get();
    shootMenu->SetActive(false);  // inactive before the capture
    canvas->HideUiView();
    for (auto& go : canvas->uiViewObjects) EXPECT_FALSE(go->ActiveSelf());
    // ShowUiView does not bring back the earlier state: the menu that was inactive before hiding
    // comes back active.
    canvas->ShowUiView();
    for (auto& go : canvas->uiViewObjects) EXPECT_TRUE(go->ActiveSelf());

    // Without objects both do nothing; the previews stay as they were.
    canvas->uiViewObjects.clear();
    auto* preview = canvas->GetCameraShootPreview()->GetGameObject();
    preview->SetActive(true);
    canvas->HideUiView();
    canvas->ShowUiView();
    EXPECT_TRUE(preview->ActiveSelf());
    EXPECT_TRUE(canvas->GetCameraViewCommon()->GetGameObject()->ActiveSelf());
}

TEST_F(ShootingCanvasTest, TheScaleIsTheCanvasRectanglesLocalXScale) {
    // A root canvas is scaled by the screen: 540 wide against the 1080 base.
    engine::Screen::SetSize(540, 960);
    // The smaller screen is set before loading, so the first layout already uses it: 540 / 1080
    // gives 0.5.
    LoadScene("Camera");
    EXPECT_FLOAT_EQ(CameraCanvas::Instance(false)->GetScale(), 0.5f);

    engine::SceneManager::LoadSceneNow("AR");
    app.StepFrames(1);
    auto* go = engine::GameObject::Find("ARCanvas");
    ASSERT_NE(go, nullptr);
    go->GetComponent<engine::Canvas>()->SetEnabled(false);  // no longer a root canvas: its scale is its own
    // X and y differ on purpose, so a result of 0.5 can only come from x.
    go->GetTransform()->SetLocalScale({0.5f, 0.8f, 1.0f});
    EXPECT_FLOAT_EQ(ARCanvas::Instance(false)->GetScale(), 0.5f);
}

TEST_F(ShootingCanvasTest, DestroyCameraStaticStartsTheCameraDataAfreshAndMovesOn) {
    // The graph below finds its second state by this name, so the registration has to come first.
    engine::StateRegistry::Register<WaitHere>("ShootingTestWait");
    auto& data = CameraDataProvider::Instance();
    EXPECT_EQ(data.SelectedCharacterAsset.GetAsset(), nullptr);
    EXPECT_TRUE(data.CameraDrawerMenuType.IsPose());
    EXPECT_EQ(data.photoPath, nullptr);
    EXPECT_FALSE(data.movieGenerator);
    // Moving the tab off its pose default makes the later return to pose visible.
    data.CameraDrawerMenuType.SetToMotion();
    data.SelectedCharacterAsset =
        PlayerObtainedCharacterAssetForListView::InstanceByAsset(Asset::InstanceEmpty());

    auto* go = engine::GameObject::Create("CameraFSM");
    auto* machine = go->AddComponent<engine::StateMachine>();
    machine->LoadGraph(nlohmann::json::parse(R"({
      "name": "CameraFSM", "start": 1,
      "states": [
        {"id": 1, "name": "DestroyCameraStatic", "class": "DestroyCameraStatic", "links": {"nextState": 2}},
        {"id": 2, "name": "Next", "class": "ShootingTestWait"}
      ]
    })"),
                       "inline graph");
    ASSERT_TRUE(app.RunUntil([&] { return machine->CurrentStateName() == "Next"; }, 10));
    // The provider is fetched again because the state may have discarded the instance that `data`
    // refers to.
    auto& fresh = CameraDataProvider::Instance();
    EXPECT_TRUE(fresh.CameraDrawerMenuType.IsPose());
    EXPECT_TRUE(fresh.SelectedCharacterAsset.IsEmpty());
}

TEST_F(ShootingCanvasTest, TheARDataKeepsItsTabAcrossVisitsToTheScene) {
    LoadScene("AR");
    ARDataProvider::Instance().ArDrawerMenuType.SetType(CameraDrawerMenuType::InstanceForMotion());
    ARDataProvider::Instance().characterVrmARPosition = {1, 0, 2};
    EXPECT_FALSE(ARDataProvider::Instance().SelectedCharacterAsset.has_value());
    // Visiting the other scene in between makes the second AR load a real return, not a repeat.
    LoadScene("Camera");
    LoadScene("AR");
    EXPECT_TRUE(ARDataProvider::Instance().ArDrawerMenuType.IsMotion());
    EXPECT_EQ(static_cast<int>(ARDataProvider::Instance().ArDrawerMenuType.ToEnum()), 2);
    EXPECT_FLOAT_EQ(ARDataProvider::Instance().characterVrmARPosition.z, 2.0f);
}

}  // namespace
