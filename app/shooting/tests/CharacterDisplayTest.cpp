/*
 * Checks that the camera and AR viewports load a character model, parent and place it, and report
 * how the load ended. Each test opens its scene through Load, asks the display for a model and
 * runs frames until a callback or notification arrives. The camera test then plays a pose and a
 * facial on that model and reads the marks and label of the drawer that observes it. Entry picks
 * what to play from the owned lists, and Marked reads back the selected buttons.
 */
#include <cmath>
#include <vector>

#include "app/assets/RegisterAssetsComponents.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/tests/CharacterFixture.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraCharacterVrmDisplay.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/camera/RegisterShootingCameraComponents.h"
#include "app/shooting/tests/ShootingTestFixture.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

// The real camera and AR scenes with their viewports, loading the sample
// models through the real loader from the sandbox on loopback.
class CharacterDisplayTest : public CharacterFixture {
protected:
    // Registration has to be finished before a test calls Load, because a scene file names its
    // component types and they must be known by then.
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterCharactersTouchComponents();
        RegisterHomeComponents();
        RegisterShootingComponents();
        // What the scene files' graph and select menu name.
        RegisterTitleComponents();
        RegisterAssetsComponents();
        RegisterSelectComponents();
        RegisterPropComponents();
        RegisterSpecialComponents();
        RegisterShootingCameraComponents();
        shootingtest::RegisterSceneFileComponents();
        engine::Screen::SetSize(1080, 1920);
    }
    // The thumbnail container is destroyed only if one exists. The base fixture is torn down last,
    // so whatever it holds is still in place while the container and the camera data go.
    void TearDown() override {
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        CameraDataProvider::Destroy();
        CharacterFixture::TearDown();
    }
    // Null stands for two failures, a scene that does not load and a current display that is not a
    // Display, so callers assert on the result before using it.
    template <class Display>
    Display* Load(const char* scene) {
        if (!engine::SceneManager::LoadSceneNow(scene)) return nullptr;
        shootingtest::HoldSceneFlow();  // the viewport alone
        app->StepFrames(1);
        return dynamic_cast<Display*>(CharacterVrmDisplayBase::Instance(false));
    }
    // Serves poses and facials only: every kind that is not a pose is looked up in the facial
    // list. An id that is not owned throws, which ends the test at the lookup.
    static PlayerObtainedCharacterAssetForListView Entry(
        const PlayerObtainedCharacterAssetForListViews& owned, const AssetType& kind, int itemId) {
        const auto& list = kind.IsPose() ? owned.GetPoseAssets() : owned.GetFacialAssets();
        for (const auto& e : list)
            if (e.GetAsset()->GetItemId() == itemId) return e;
        throw std::runtime_error("no entry " + std::to_string(itemId));
    }
    // Ids come in list order, one for each selected button, so comparing with {2002} also proves
    // that no other button in that list is marked.
    static std::vector<int> Marked(const CameraDrawerMenu& drawer, const AssetType& kind) {
        std::vector<int> out;
        for (const auto& item : drawer.GetButtonList(kind))
            if (item->IsSelected()) out.push_back(item->GetCharacterAsset().GetAsset()->GetItemId());
        return out;
    }
};

TEST_F(CharacterDisplayTest, TheCameraViewportShowsTheCharacterByItsHeadAndTheDrawerFollowsWhatItPlays) {
    auto* display = Load<CameraCharacterVrmDisplay>("Camera");
    ASSERT_NE(display, nullptr);
    int loaded = 0;
    // Only notifications that carry true are counted, so a false one cannot satisfy the wait for
    // loaded == 1.
    auto sub = display->OnLoadCompleted().Subscribe([&](const bool& v) { loaded += v ? 1 : 0; });
    const auto character = Female();
    const auto owned = Owned(character);
    display->MakeCharacterVrmByDisplayCharacterVrm(owned, character->VrmAssets()[1]);
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    auto* vrm = display->GetCharacterVrm();
    ASSERT_NE(vrm, nullptr);
    EXPECT_EQ(vrm->GetAsset()->GetAssetName(), "vrm_0002_02");
    EXPECT_EQ(vrm->GetTransform()->Parent(), display->GetCameraRotateTransform());
    // Placed by the head: the model hangs below the pivot by about its head height.
    EXPECT_LT(vrm->GetTransform()->LocalPosition().y, -1.0f);
    EXPECT_EQ(ErrorTriggers(), 0);

    auto* drawer = CameraCanvas::Instance(false)->GetCameraDrawerMenu();
    // The buttons are built first, then the drawer is given the model to follow and a list to
    // show. Nothing has been played yet, so no pose may be marked.
    drawer->PrepareByCharacterAssets(owned);
    drawer->SubscribeVrm(vrm);
    drawer->ShowByAssetType(AssetType::InstancePose());
    app->StepFrames(1);
    EXPECT_TRUE(Marked(*drawer, AssetType::InstancePose()).empty());
    bool posed = false;
    vrm->PlayByCharacterAsset(Entry(*owned, AssetType::InstancePose(), 2002), [&] { posed = true; });
    ASSERT_TRUE(RunUntil([&] { return posed; }));
    // The callback only tells that the pose was played; one more frame lets the drawer observe it
    // before the marks are read.
    app->StepFrames(1);
    EXPECT_EQ(Marked(*drawer, AssetType::InstancePose()), std::vector<int>{2002});
    EXPECT_EQ(drawer->selectedItemName->GetText(), "pose_20002");

    // The facial list, once shown, marks the facial that plays.
    vrm->PlayByCharacterAsset(Entry(*owned, AssetType::InstanceFacial(), 7002), {});
    app->StepFrames(1);
    // No frame runs between this call and the checks, so showing a list must itself set the marks
    // and the label.
    drawer->ShowByAssetType(AssetType::InstanceFacial());
    EXPECT_EQ(Marked(*drawer, AssetType::InstanceFacial()), std::vector<int>{7002});
    EXPECT_EQ(drawer->selectedItemName->GetText(), "smile");
    // The handler writes to a local by reference, so the subscription ends before that local does.
    sub.Dispose();
}

TEST_F(CharacterDisplayTest, TheARViewportStandsTheCharacterOnItsFeetAndReportsFailures) {
    auto* display = Load<ARCharacterVrmDisplay>("AR");
    ASSERT_NE(display, nullptr);
    EXPECT_NE(display->GetVrmARMover(), nullptr);
    int loaded = 0;
    // Counts every notification whatever its value, so a failed load that announced false would
    // also be caught below.
    auto sub = display->OnLoadCompleted().Subscribe([&](const bool&) { ++loaded; });
    CharacterVrm* completed = nullptr;
    int errors = 0;
    display->MakeCharacterVrmByAsset(
        Female()->VrmAssets()[0], [&](CharacterVrm* c) { completed = c; },
        [&](const AssetLoadException&) { ++errors; });
    ASSERT_TRUE(RunUntil([&] { return completed != nullptr; }));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(display->GetCharacterVrm(), completed);
    EXPECT_EQ(completed->GetTransform()->Parent(), display->GetTransform());
    // Placed by the feet: it stands at the viewport's floor.
    EXPECT_LT(std::abs(completed->GetTransform()->LocalPosition().y), 0.3f);

    // A costume the server does not have: the error action, no completion, no load-completed.
    completed = nullptr;
    display->MakeCharacterVrmByAsset(
        characters_test::Costume("vrm_9999_01", 99), [&](CharacterVrm* c) { completed = c; },
        [&](const AssetLoadException&) { ++errors; });
    ASSERT_TRUE(RunUntil([&] { return errors == 1; }));
    // The wait above ends at the error. Two further frames give a stray completion or notification
    // time to turn up before the checks that neither came.
    app->StepFrames(2);
    EXPECT_EQ(completed, nullptr);
    EXPECT_EQ(loaded, 1);
    sub.Dispose();
}

}  // namespace
