// The camera scene as the app runs it: loaded headless from its scene file, with its graph, the real
// canvas and viewport, and the sample packages served by the sandbox on loopback.
#include "CameraSceneFixture.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/ISpecialPlayer.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/PosePlayer.h"
#include "app/shooting/ARAnchorPanel.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewDrawerTab.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/DrawerMenuCharacterAsset.h"
#include "app/shooting/select/CharacterSelectMenuPanel.h"
#include "app/shooting/select/SelectingItem.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentList.h"
#include "app/ui/select/GroupToggle.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace mirova;
using camera_test::CameraSceneFixture;

namespace {

class CameraSceneTest : public CameraSceneFixture {
protected:
    // Loads the scene and waits until its graph idles with the character shown.
    void Start() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Camera"));
        ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "DefaultCameraIdleListener"); }))
            << (Fsm("CameraFSM") ? Fsm("CameraFSM")->Dump() : std::string("no CameraFSM"));
        canvas = CameraCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        drawer = canvas->GetCameraDrawerMenu();
        // The drawer slides in on "OpenDrawerMenu" (half a second).
        CommonDataProvider::Instance().CurrentCameraUiNavigator->GotoOpenedDrawerMenu();
        app->StepFrames(40);
    }
    CharacterVrm* Shown() const {
        auto* display = CharacterVrmDisplayBase::Instance(false);
        return display ? display->GetCharacterVrm() : nullptr;
    }
    engine::Button* ItemButton(const AssetType& kind, const std::string& assetName) {
        for (const auto& item : drawer->GetButtonList(kind)) {
            const auto& asset = item->GetCharacterAsset().GetAsset();
            if (asset && asset->GetAssetName() == assetName)
                return item->GetGameObject()->GetComponent<engine::Button>();
        }
        ADD_FAILURE() << "no drawer item " << assetName;
        return nullptr;
    }
    engine::Button* TabButton(CameraViewDrawerTab* tab) {
        return tab->GetGameObject()->GetComponent<engine::Button>();
    }
    // Taps a tab, then an item of its list, and waits for the graph to come back to its idle state.
    void Play(CameraViewDrawerTab* tab, const AssetType& kind, const std::string& assetName) {
        Tap(TabButton(tab));
        ASSERT_TRUE(
            RunUntil([&] { return At("CameraFSM", "DefaultCameraIdleListener") && drawer->IsActive(kind); }));
        Tap(ItemButton(kind, assetName));
        app->StepFrames(1);
        ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "DefaultCameraIdleListener"); }));
    }
    int Followed(const std::string& state) {
        int n = 0;
        for (const auto& r : Fsm("CameraFSM")->History())
            if (r.to.rfind(state + "#", 0) == 0) ++n;
        return n;
    }

    CameraCanvas* canvas = nullptr;
    CameraDrawerMenu* drawer = nullptr;
};

TEST_F(CameraSceneTest, TheSceneLoadsTheDisplayedCharacterShowsItsBackgroundAndIdles) {
    Start();
    CharacterVrm* vrm = Shown();
    ASSERT_NE(vrm, nullptr);
    EXPECT_EQ(vrm->GetLoadedAsset()->GetAssetName(), "vrm_0002_01");
    EXPECT_TRUE(vrm->GetGameObject()->ActiveInHierarchy());
    // The model sits at the character object's origin, which hangs under the rig by the head.
    EXPECT_EQ(vrm->GetCharacterObject()->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    EXPECT_LT(vrm->GetTransform()->LocalPosition().y, -1.0f);
    auto& hub = CommonDataProvider::Instance();
    EXPECT_EQ(hub.CurrentCameraCanvas.Get(), static_cast<ICameraCanvas*>(canvas));
    EXPECT_EQ(dynamic_cast<CharacterVrmDisplayBase*>(hub.CurrentCharacterVrmDisplay.Get()),
              CharacterVrmDisplayBase::Instance(false));
    // The stored background (the default 40004) is current and shown behind the character.
    ASSERT_NE(hub.CurrentBackgroundAsset(), nullptr);
    EXPECT_EQ(hub.CurrentBackgroundAsset()->GetAssetName(), "background_40004");
    ASSERT_NE(backgroundImage->GetSprite(), nullptr);
    // The drawer opened on the facial list while the stored tab still says Pose; the main buttons show.
    EXPECT_TRUE(drawer->IsActive(AssetType::InstanceFacial()));
    EXPECT_TRUE(CameraDataProvider::Instance().CameraDrawerMenuType.IsPose());
    EXPECT_FALSE(drawer->GetButtonList(AssetType::InstanceFacial()).empty());
    EXPECT_TRUE(canvas->GetCameraViewCommon()->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(CameraSceneTest, TheDrawerPlaysAFacialAPoseAMotionAndAPerformanceAndChangesTheBackground) {
    Start();
    CharacterVrm* vrm = Shown();
    ASSERT_NE(vrm, nullptr);
    auto* tabs = drawer->GetCameraViewDrawerTabs();

    Play(tabs->faceTab.Get(), AssetType::InstanceFacial(), "facial_70002");
    EXPECT_EQ(vrm->GetFacePlayer()->GetReactiveProperty().Value()->GetAssetName(), "facial_70002");
    EXPECT_EQ(drawer->selectedItemName->GetText(), "えがお");

    Play(tabs->poseTab.Get(), AssetType::InstancePose(), "pose_20002");
    EXPECT_TRUE(CameraDataProvider::Instance().CameraDrawerMenuType.IsPose());
    EXPECT_EQ(vrm->GetPosePlayer()->GetReactiveProperty().Value()->GetAssetName(), "pose_20002");
    EXPECT_EQ(Followed("PlayPoseForCamera"), 1);

    Play(tabs->motionTab.Get(), AssetType::InstanceMotion(), "motion_30001");
    EXPECT_EQ(vrm->GetMotionPlayer()->GetReactiveProperty().Value()->GetAssetName(), "motion_30001");
    // A motion empties what the pose player holds.
    EXPECT_TRUE(vrm->GetPosePlayer()->GetReactiveProperty().Value()->IsEmpty());

    Play(tabs->specialTab.Get(), AssetType::InstanceSpecial(), "special_40001");
    ASSERT_NE(vrm->GetSpecialPlayer(), nullptr);
    EXPECT_TRUE(vrm->GetSpecialPlayer()->IsPlaying());
    EXPECT_EQ(vrm->GetSpecialPlayer()->GetReactiveProperty().Value()->GetAssetName(), "special_40001");

    engine::Sprite* before = backgroundImage->GetSprite();
    Play(tabs->backGroundTab.Get(), AssetType::InstanceBackGround(), "background_40005");
    auto& hub = CommonDataProvider::Instance();
    ASSERT_NE(hub.CurrentBackgroundAsset(), nullptr);
    EXPECT_EQ(hub.CurrentBackgroundAsset()->GetAssetName(), "background_40005");
    EXPECT_EQ(hub.PrefsDataProvider().DisplayBackground().BackGroundAssetId().GetValue(),
              hub.CurrentBackgroundAsset()->GetAssetId());
    ASSERT_TRUE(
        RunUntil([&] { return backgroundImage->GetSprite() && backgroundImage->GetSprite() != before; }));
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(CameraSceneTest, ThePositionResetAndTheSelectMenuChangeTheCharacter) {
    Start();
    // The reset button: the camera-mode mover puts the view back.
    auto* display = CharacterVrmDisplayBase::Instance(false);
    engine::Transform* pivot = display->GetCameraRotateYTransform();
    ASSERT_NE(pivot, nullptr);
    const glm::quat rest = pivot->LocalRotation();
    pivot->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    Tap(canvas->GetCameraViewCommon()->resetButton.Get());
    ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "DefaultCameraIdleListener"); }));
    EXPECT_EQ(Followed("ResetCharacterPosition"), 1);
    EXPECT_NEAR(glm::dot(pivot->LocalRotation(), rest), 1.0f, 1e-4f);
    app->StepFrames(1);  // the idle state begins again in the frame after it is entered

    // The select menu: the first group's characters, the displayed one picked with its costume.
    Tap(canvas->GetCameraViewCommon()->selectCharacterButton.Get());
    ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "SelectCharacterEventListener"); }))
        << Fsm("CameraFSM")->Dump();
    auto* panel = CharacterSelectMenuPanel::Of(canvas);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject()->ActiveInHierarchy());
    auto* characters = panel->GetCharacterContentList();
    ASSERT_EQ(characters->GetList().size(), 2u);
    app->StepFrames(1);
    ASSERT_NE(characters->GetSelectedCharacterForListView(), nullptr);
    EXPECT_EQ(characters->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 2);
    EXPECT_EQ(panel->selectingItem->selectedCharacterText->GetText(), "汐見コハル");

    // Another character: its costumes replace the list (its first marked), the label follows.
    engine::Button* other = nullptr;
    for (const auto& [button, datum] : characters->GetList())
        if (datum->GetCharacter()->CharacterId() == 5) other = button->button.Get();
    Tap(other);
    app->StepFrames(2);
    EXPECT_EQ(panel->selectingItem->selectedCharacterText->GetText(), "霧島ルリ");
    const auto& cloth = panel->GetClothContentList()->GetSelectedClothSelectThumbnailButtonData();
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetAsset()->GetAssetName(), "vrm_0005_01");

    // To the costume list and its second costume, then submit.
    Tap(panel->selectClothButton.Get());
    ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "SelectCostumeEventListener"); }));
    EXPECT_TRUE(panel->GetClothContentList()->IsActive());
    EXPECT_FALSE(characters->IsActive());
    app->StepFrames(2);  // the shown list is laid out
    for (const auto& [button, datum] : panel->GetClothContentList()->GetList())
        if (datum->GetAsset()->GetAssetName() == "vrm_0005_02")
            panel->GetClothContentList()->PushCharacterButton(datum);
    app->StepFrames(2);
    ASSERT_EQ(
        panel->GetClothContentList()->GetSelectedClothSelectThumbnailButtonData()->GetAsset()->GetAssetName(),
        "vrm_0005_02");
    EXPECT_EQ(panel->selectingItem->selectedCostumeText->GetText(),
              panel->GetClothContentList()->GetSelectedClothSelectThumbnailButtonData()->GetName());
    Tap(panel->submitButton.Get());
    ASSERT_TRUE(RunUntil([&] {
        CharacterVrm* vrm = Shown();
        return At("CameraFSM", "DefaultCameraIdleListener") && vrm && vrm->GetLoadedAsset() &&
               vrm->GetLoadedAsset()->GetAssetName() == "vrm_0005_02";
    })) << (Shown() && Shown()->GetLoadedAsset() ? Shown()->GetLoadedAsset()->GetAssetName() : "none");
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
    EXPECT_EQ(prefs.CharacterId().GetValue(), 5);
    EXPECT_EQ(prefs.VrmAssetId().GetValue(), 4);
    EXPECT_EQ(prefs.GroupType().GetValue(), 1);
    // The drawer's lists are the new character's, and the menu is closed.
    ASSERT_NE(drawer->GetCharacterAssets(), nullptr);
    EXPECT_EQ(drawer->GetCharacterAssets()->GetCharacter()->CharacterId(), 5);
    EXPECT_FALSE(panel->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(CameraSceneTest, TheHomeButtonLeavesForHomeAndClearsTheCameraData) {
    Start();
    CameraDataProvider::Instance().SelectedCharacterAsset = PlayerObtainedCharacterAssetForListView(
        drawer->GetButtonList(AssetType::InstancePose())[0]->GetCharacterAsset());
    Tap(canvas->GetCameraViewCommon()->toHomeButton.Get());
    // "Home" is asked for: loaded, or refused by the home scene's own content when that is not
    // registered here; either way the camera data is cleared first.
    ASSERT_TRUE(RunUntil([&] {
        return engine::SceneManager::ActiveSceneName() == "Home" ||
               app->Logs().Contains("LoadScene(\"Home\")");
    }));
    if (engine::SceneManager::ActiveSceneName() != "Home") {
        EXPECT_TRUE(At("CameraFSM", "LoadHomeScene"));
    }
    EXPECT_TRUE(CameraDataProvider::Instance().SelectedCharacterAsset.GetAsset() == nullptr);
}

}  // namespace

namespace {

// The AR scene loads with the shared states' graph: its canvas is prepared (the background tab not
// selectable) and it idles; a drawer tab press is stored in the AR data provider.
TEST_F(CameraSceneFixture, TheARSceneRunsTheSharedStates) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AR"));
    // The placement comes first: the start button, once the simulated room's floor is under the aim.
    ASSERT_TRUE(RunUntil([&] { return At("ARFSM", "PlaneDetectionEventListener"); }))
        << (Fsm("ARFSM") ? Fsm("ARFSM")->Dump() : std::string("no ARFSM"));
    auto* canvas = ARCanvas::Instance(false);
    ASSERT_NE(canvas, nullptr);
    ARAnchorPanel* anchor = canvas->GetARPlaneDetection()->GetARAnchorPanel();
    ASSERT_NE(anchor, nullptr);
    ASSERT_TRUE(RunUntil([&] { return anchor->startUIButton->Enabled(); }));
    Tap(anchor->startUIButton.Get());
    ASSERT_TRUE(RunUntil([&] { return At("ARFSM", "DefaultARIdleListener"); }))
        << (Fsm("ARFSM") ? Fsm("ARFSM")->Dump() : std::string("no ARFSM"));
    EXPECT_EQ(CommonDataProvider::Instance().CurrentCameraCanvas.Get(), static_cast<ICameraCanvas*>(canvas));
    auto* tabs = canvas->GetCameraDrawerMenu()->GetCameraViewDrawerTabs();
    EXPECT_TRUE(tabs->backGroundTab->canNotSelect);
    EXPECT_NE(CharacterSelectMenuPanel::Of(canvas), nullptr);
    app->StepFrames(1);
    tabs->motionTab->PushButton();
    EXPECT_TRUE(ARDataProvider::Instance().ArDrawerMenuType.IsMotion());
    ASSERT_TRUE(RunUntil([&] { return At("ARFSM", "DefaultARIdleListener"); }));
    EXPECT_TRUE(canvas->GetCameraDrawerMenu()->IsActive(AssetType::InstanceMotion()));
}

}  // namespace
