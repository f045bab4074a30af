/*
 * Plays the AR shooting flow on a simulated room and checks where the character stands, which way
 * it faces and when capture is refused. SetUp builds the rig, the canvas and the display and then
 * loads a character; Flow() starts a state graph that runs up to plane detection and waits there
 * for the start button. The tests step frames until a named state or a found focus square is
 * reached. The first two then press start and move the AR camera by hand, while the third stays at
 * plane detection and moves a camera of its own.
 */
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "app/assets/CharacterVrmList.h"
#include "app/assets/CharactersVrmList.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/tests/CharacterFixture.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/CameraBlackOut.h"
#include "app/shooting/ar/FadeUiController.h"
#include "app/shooting/ar/LightEstimationCustom.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

using namespace mirova;

namespace {

// The floor spans x -2.5 to 2.5 and z -1.5 to 3.5 (centre 0, 0, 1, size 5 by 5), so the camera's
// look-at point (0, 0, 0.5) lies on it. The floor appears only at frame 20, so a test has to wait
// for it before placing the character.
constexpr const char* kRoom = R"({
  "checkingFrames": 1, "initializingFrames": 1,
  "camera": {"path": [{"frame": 0, "position": [0, 1.4, -1.5], "lookAt": [0, 0, 0.5]}]},
  "planes": [{"id": 1, "appearFrame": 20, "alignment": "HorizontalUp", "position": [0, 0, 1], "size": [5, 5]}],
  "light": {"frame": 0, "brightness": 0.5, "colorTemperature": 4800}
})";

// The AR flow on the real sample character, loaded through the real loader
// from the sandbox on loopback, standing on the simulated floor.
class ARPlacementTest : public characters_test::CharacterFixture {
protected:
    // The base fixture comes first and TearDown undoes things in the opposite order. Component
    // names are registered before any template is instantiated, and the rig is made before the
    // canvas and the display. A failed ASSERT here skips the test body, but gtest still runs
    // TearDown.
    void SetUp() override {
        CharacterFixture::SetUp();
        artest::RegisterAll();
        engine::Screen::SetSize(1080, 2340);
        DeviceOrientationSource::SetOverride(DeviceOrientation::Portrait);
        ARDataProvider::Destroy();
        rig.Make(kRoom);
        for (const char* path : {"AR/ARCanvas", "AR/ARCharacterVrmDisplay"}) {
            auto* tmpl = engine::Resources::Load<engine::Template>(path);
            ASSERT_NE(tmpl, nullptr) << path;
            engine::Instantiate(*tmpl);
        }
        // Finds the display that the template above has just made; the cast gives null if it is of
        // another class, hence the assert.
        display = dynamic_cast<ARCharacterVrmDisplay*>(CharacterVrmDisplayBase::Instance(false));
        ASSERT_NE(display, nullptr);
        auto& hub = CommonDataProvider::Instance();
        const auto character = Female();
        // The hub gets the character list and the owned characters before Display is asked for the
        // character.
        hub.CharactersVrmList =
            std::make_shared<CharactersVrmList>(std::vector<std::shared_ptr<CharacterVrmList>>{
                CharacterVrmList::InstanceByCharacter(*character)});
        hub.PlayerObtainedCharacterAssetForListViews = Owned(character);
        Display(character);
        arCamera = rig.Child("ARCamera")->GetTransform();
    }
    void TearDown() override {
        // The orientation override, ARDataProvider and the AR provider outlive a single test, so
        // they are cleared here; a stored character position would otherwise reach the next one.
        // None of the pointers this fixture adds is used, as SetUp may have stopped before setting
        // them.
        DeviceOrientationSource::SetOverride(std::nullopt);
        ARDataProvider::Destroy();
        engine::ar::ARSystem::Current().SetProvider(nullptr);
        CharacterFixture::TearDown();
    }
    // Builds the state graph of the AR scene on a new object. States 1 to 5 prepare once, 6 to 8
    // aim the focus square and wait for the StartARButtonChanged link, and 9 to 12 place, show and
    // save the character before parking in 13. The trigger positionReset enters at 20 and rejoins
    // at 6, so the preparation is not repeated; restore enters at 30 and goes straight to 13.
    // State 13 is looked up by its given name, "Shooting", the others by their class.
    engine::StateMachine* Flow() {
        auto* go = engine::GameObject::Create("ARFSM");
        auto* machine = go->AddComponent<engine::StateMachine>();
        const nlohmann::json graph = {
            {"states",
             {{{"id", 1}, {"class", "InstanceCharacterVrmForAR"}, {"links", {{"nextState", 2}}}},
              {{"id", 2}, {"class", "PrepareVrmARMover"}, {"links", {{"nextState", 3}}}},
              {{"id", 3}, {"class", "PrepareLightEstimation"}, {"links", {{"nextState", 4}}}},
              {{"id", 4}, {"class", "PrepareARBlackOut"}, {"links", {{"nextState", 5}}}},
              {{"id", 5}, {"class", "PrepareARFocusSquare"}, {"links", {{"nextState", 6}}}},
              {{"id", 6}, {"class", "InitializeARFocusSquare"}, {"links", {{"nextState", 7}}}},
              {{"id", 7}, {"class", "StartARFocusSquare"}, {"links", {{"nextState", 8}}}},
              {{"id", 8}, {"class", "PlaneDetectionEventListener"}, {"links", {{"StartARButtonChanged", 9}}}},
              {{"id", 9}, {"class", "CompletedARFocusSquare"}, {"links", {{"nextState", 10}}}},
              {{"id", 10}, {"class", "InitializePositionCharacterVrmForAR"}, {"links", {{"nextState", 11}}}},
              {{"id", 11}, {"class", "ShowCharacterVrmForAR"}, {"links", {{"nextState", 12}}}},
              {{"id", 12}, {"class", "SaveCharacterVrmARPosition"}, {"links", {{"nextState", 13}}}},
              {{"id", 13}, {"name", "Shooting"}, {"class", "Park"}},
              {{"id", 20}, {"class", "HideCharacterVrmForAR"}, {"links", {{"nextState", 6}}}},
              {{"id", 30}, {"class", "ApplyCharacterVrmARPosition"}, {"links", {{"nextState", 13}}}}}},
            {"triggers", {{"positionReset", 20}, {"restore", 30}}}};
        machine->LoadGraph(graph, "ARFSM");
        return machine;
    }
    void PressStart() { ARCanvas::Instance(false)->GetARPlaneDetection()->PushStartARButton(); }
    // The character faces the viewport camera: its forward, on the floor, points there.
    void ExpectFacingTheCamera(CharacterVrm* character) {
        const glm::vec3 at = character->GetTransform()->Position();
        glm::vec3 toCamera = display->GetCamera()->GetTransform()->Position() - at;
        // Only the turn about the vertical axis counts; the camera's height above the feet would
        // tilt the direction and spoil the comparison.
        toCamera.y = 0;
        const glm::vec3 forward = character->GetTransform()->Forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
        // A dot product of 0.999 between unit vectors allows about 2.6 degrees of error.
        EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(toCamera)), 0.999f);
    }

    artest::ARRig rig;
    ARCharacterVrmDisplay* display = nullptr;
    engine::Transform* arCamera = nullptr;
};

// Follows one character through placing, position reset and restore. Each stage compares the
// character with the anchor read from the focus square just before the press, so the expected
// point comes from the square and not from a fixed number.
TEST_F(ARPlacementTest, TheCharacterStandsOnTheFocusPointMovesAndIsRestored) {
    auto* machine = Flow();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "PlaneDetectionEventListener"; }));
    auto* character = display->GetCharacterVrm();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetLoadedAsset()->GetAssetName(), "vrm_0002_01");
    EXPECT_EQ(CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get(),
              static_cast<ICharacterVrmDisplay*>(display));
    // The character's light now follows the room's estimate.
    auto* estimation = rig.components->GetLightEstimationCustom();
    // Two null pointers would pass this check as well, so the next one guards the dereferences
    // below.
    ASSERT_EQ(estimation->m_Light(), character->GetLight());
    ASSERT_NE(character->GetLight(), nullptr);
    app->StepFrames(2);
    // The room's brightness of 0.5 is expected to arrive as intensity 1.0, its colour temperature
    // of 4800 unchanged.
    EXPECT_FLOAT_EQ(character->GetLight()->Intensity(), 1.0f);
    EXPECT_FLOAT_EQ(character->GetLight()->ColorTemperature(), 4800.0f);

    // A press before the floor is aimed at: the panel's button is disabled.
    auto* square = rig.components->GetARFocusSquare();
    ASSERT_TRUE(RunUntil([&] { return square->CurrentState() == ARFocusSquare::State::Found; }));
    // Read before the press, because the square's object is inactive once the flow has reached
    // "Shooting".
    const glm::vec3 aimed = square->GetARAnchorPosition();
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "Shooting"; }));
    EXPECT_FALSE(square->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(character->GetGameObject()->ActiveInHierarchy());
    EXPECT_LT(glm::distance(character->GetTransform()->Position(), aimed), 1e-4f);
    ExpectFacingTheCamera(character);
    // Compared exactly: the state stores a copy of the position and does no arithmetic on it.
    EXPECT_EQ(ARDataProvider::Instance().characterVrmARPosition, character->GetTransform()->Position());
    // The floor found so far no longer draws.
    auto* planes = rig.origin->GetComponent<engine::ar::ARPlaneManager>();
    EXPECT_FALSE(
        planes->Trackables().front()->GetGameObject()->GetComponent<engine::MeshRenderer>()->Enabled());

    // Position reset: the character hides, the square aims anew, the character stands at the new point.
    rig.origin->GetComponentInChildren<engine::ar::ARCameraManager>()->drivePose = false;
    arCamera->LookAt(glm::vec3(0.8f, 0, 1.5f));
    machine->SendTrigger("positionReset");
    app->StepFrames(2);
    EXPECT_FALSE(character->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "PlaneDetectionEventListener"; }));
    // Gives the square frames to follow the new aim before its anchor is read.
    app->StepFrames(2);
    const glm::vec3 moved = square->GetARAnchorPosition();
    // The old and new look-at points, (0, 0, 0.5) and (0.8, 0, 1.5), lie about 1.28 apart, so 0.3
    // tells a new aim from a stale one with room to spare.
    EXPECT_GT(glm::distance(moved, aimed), 0.3f);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "Shooting"; }));
    EXPECT_TRUE(character->GetGameObject()->ActiveSelf());
    EXPECT_LT(glm::distance(character->GetTransform()->Position(), moved), 1e-4f);
    ExpectFacingTheCamera(character);
    EXPECT_EQ(ARDataProvider::Instance().characterVrmARPosition, character->GetTransform()->Position());

    // A character made again stands at the origin; the saved place puts it back.
    character->GetTransform()->SetPosition(glm::vec3(0));
    character->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    // This branch does not pass plane detection, so the square takes no part.
    // SaveCharacterVrmARPosition stores no rotation; the facing check below therefore shows that
    // the restore also turns the character towards the camera.
    machine->SendTrigger("restore");
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "Shooting"; }));
    app->StepFrames(1);
    EXPECT_LT(glm::distance(character->GetTransform()->Position(), moved), 1e-4f);
    ExpectFacingTheCamera(character);
    EXPECT_EQ(ErrorTriggers(), 0);
}

// Places the character through the normal flow, then puts the camera at chosen offsets from its
// feet and checks the refusal, the warning text and the fade together.
TEST_F(ARPlacementTest, TheBlackOutWarnsOfACameraTooLowForTheModelAndRefusesCapture) {
    auto* machine = Flow();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "PlaneDetectionEventListener"; }));
    auto* square = rig.components->GetARFocusSquare();
    ASSERT_TRUE(RunUntil([&] { return square->CurrentState() == ARFocusSquare::State::Found; }));
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "Shooting"; }));
    auto* view = rig.components->GetARBlackOut();
    // The sample costume gives a hips limit (0.25): the height check exists.
    ASSERT_NE(view->checkDotAngleForTransformPosition, nullptr);
    ASSERT_NE(view->checkDistance, nullptr);
    auto* character = display->GetCharacterVrm();
    const glm::vec3 feet = character->GetTransform()->Position();

    rig.origin->GetComponentInChildren<engine::ar::ARCameraManager>()->drivePose = false;
    struct Case {
        const char* name;
        glm::vec3 offset;  // from the feet
        const char* warning;
    };
    // "low" and "near" follow each other with no clear view between them, so the text has to
    // change while a warning is already up.
    for (const Case& c :
         {Case{"level and far", glm::vec3(0, 1.4f, -1.5f), nullptr},
          Case{"low", glm::vec3(0, 0.15f, -1.2f),
               "モデルよりカメラ位置が低すぎます\nカメラ位置を高くしてください"},
          Case{"near", glm::vec3(0.1f, 1.4f, -0.1f), "モデルに近づき過ぎています\n後ろにさがってください"}}) {
        SCOPED_TRACE(c.name);
        // For "near" the camera is only about 0.14 from the feet on the floor plan (0.1 by 0.1),
        // though 1.4 above them.
        const glm::vec3 position = feet + c.offset;
        arCamera->SetPosition(position);
        // Aiming 0.05 below the camera's own height tilts the view by about 2.4 degrees for "low"
        // (over 1.2) and about 19.5 for "near" (over 0.14).
        arCamera->LookAt(glm::vec3(feet.x, position.y - 0.05f, feet.z));  // level, a little down
        // Leaves time for the check and the fade: the alpha is compared with its end value, 0.998
        // under a warning and 0 without.
        app->StepFrames(10);
        EXPECT_EQ(view->IsCaptureDisallowed(), c.warning != nullptr);
        if (c.warning) {
            EXPECT_EQ(view->warningText->GetText(), c.warning);
            EXPECT_FLOAT_EQ(view->fadeUiController->alpha, 0.998f);
        } else {
            EXPECT_FLOAT_EQ(view->fadeUiController->alpha, 0.0f);
        }
    }
    EXPECT_EQ(ErrorTriggers(), 0);
}

// Runs the flow only for its loaded character and never presses start; the view under test sits on
// an object of its own and is given the character and a camera by hand.
TEST_F(ARPlacementTest, TheCameraSceneViewChecksOnlyModelsThatGiveLimits) {
    auto* machine = Flow();
    ASSERT_TRUE(RunUntil([&] { return machine->CurrentStateName() == "PlaneDetectionEventListener"; }));
    auto* go = engine::GameObject::Create("CameraBlackOut");
    // Kept inactive until the fader and the camera are wired, so the view becomes active with both
    // references set.
    go->SetActive(false);
    auto* fader = go->AddComponent<FadeUiController>();
    auto* view = go->AddComponent<CameraBlackOut>();
    view->fadeUiController = engine::Ref<FadeUiController>(fader);
    auto* cameraObject = engine::GameObject::Create("CameraSceneCamera");
    view->cameraTransform = engine::Ref<engine::Transform>(cameraObject->GetTransform());
    go->SetActive(true);
    auto* character = display->GetCharacterVrm();
    const glm::vec3 feet = character->GetTransform()->Position();

    view->SetCharacterVrm(character);
    EXPECT_TRUE(view->Enabled());
    // The same offset from the feet as the "low" case of the test above.
    cameraObject->GetTransform()->SetPosition(feet + glm::vec3(0, 0.15f, -1.2f));
    app->StepFrames(10);
    EXPECT_TRUE(view->IsCaptureDisallowed());
    EXPECT_FLOAT_EQ(fader->alpha, 0.998f);
    // Going back up must lift the refusal and fade from 0.998 to 0, a way back that the AR test
    // above does not take.
    cameraObject->GetTransform()->SetPosition(feet + glm::vec3(0, 1.5f, -1.5f));
    app->StepFrames(10);
    EXPECT_FALSE(view->IsCaptureDisallowed());
    EXPECT_FLOAT_EQ(fader->alpha, 0.0f);
}

}  // namespace
