/*
 * Follows the focus square from aiming to placing in a simulated room, with the start button and
 * the controller that shows and hides the planes. One test runs the app's start flow as a state
 * graph, which prepares the square, waits for the start button and then puts the square away. The
 * others wake the square or call the controller directly. Time is counted in frames: a test waits
 * until a plane appears, or stops the simulated camera path and turns the camera by hand. The
 * frame limits of the waits have to leave room for the floor at tracking frame 20 and the table at
 * 200.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "app/shooting/ARAnchorPanel.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARController.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

using namespace mirova;

namespace {

// The camera looks down at the floor ahead; the floor is found at tracking
// frame 20, a table at frame 200.
constexpr const char* kRoom = R"({
  "checkingFrames": 1, "initializingFrames": 1,
  "camera": {"path": [{"frame": 0, "position": [0, 1.4, -1.5], "lookAt": [0, 0, 0.5]}]},
  "planes": [
    {"id": 1, "appearFrame": 20, "alignment": "HorizontalUp", "position": [0, 0, 0.5], "size": [4, 4]},
    {"id": 2, "appearFrame": 200, "alignment": "HorizontalUp", "position": [1.5, 0.7, 2.5], "size": [0.8, 0.8]}
  ]
})";

class FocusSquareTest : public artest::ARTest {
protected:
    void SetUp() override {
        ARTest::SetUp();
        rig.Make(kRoom);
        square = rig.components->GetARFocusSquare();
        ASSERT_NE(square, nullptr);
        // Two children of the square show its state: the first is active while no plane is aimed
        // at, the second once one is.
        finding = rig.Child("ARFocusSquare/FindingSquare");
        selecting = rig.Child("ARFocusSquare/SelectingPoint");
        camera = rig.Child("ARCamera")->GetComponent<engine::Camera>();
    }
    // The app's AR canvas and the start flow up to the start button.
    engine::StateMachine* StartFlow() {
        // The canvas has to exist before the machine, because Anchor and the press at the end of
        // the test reach the panel through it.
        auto* tmpl = engine::Resources::Load<engine::Template>("AR/ARCanvas");
        if (!tmpl) throw std::runtime_error("no AR/ARCanvas");
        engine::Instantiate(*tmpl);
        // The flow stops at state 4 until the start button reports a change. Only then does state
        // 5 run, and the parked "Placed" tells that the whole chain is done.
        return Machine({{"states",
                         {{{"id", 1}, {"class", "PrepareARFocusSquare"}, {"links", {{"nextState", 2}}}},
                          {{"id", 2}, {"class", "InitializeARFocusSquare"}, {"links", {{"nextState", 3}}}},
                          {{"id", 3}, {"class", "StartARFocusSquare"}, {"links", {{"nextState", 4}}}},
                          {{"id", 4},
                           {"class", "PlaneDetectionEventListener"},
                           {"links", {{"StartARButtonChanged", 5}}}},
                          {{"id", 5}, {"class", "CompletedARFocusSquare"}, {"links", {{"nextState", 6}}}},
                          {{"id", 6}, {"name", "Placed"}, {"class", "Park"}}}}});
    }
    // Null when the canvas has no plane detection view, so a test checks the result before using
    // it.
    ARAnchorPanel* Anchor() {
        auto* view = ARCanvas::Instance(false)->GetARPlaneDetection();
        return view ? view->GetARAnchorPanel() : nullptr;
    }
    // The button and its canvas group are separate switches, and the button counts as usable only
    // when both are on.
    static bool Usable(ARAnchorPanel* anchor) {
        return anchor->startUIButton->Enabled() && anchor->startCanvasGroupButton->Interactable();
    }

    ARFocusSquare* square = nullptr;
    engine::GameObject* finding = nullptr;
    engine::GameObject* selecting = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(FocusSquareTest, AimsAtTheScreenCentreOrACustomPointAndFollowsTheOrientation) {
    rig.components->ActivationARFocusSquareObject();  // aims when it wakes
    // The middle of a 1080 x 2340 screen. The third number is not a pixel but the depth in front
    // of the camera.
    EXPECT_EQ(square->Center(), glm::vec3(540, 1170, 0.5f));
    square->SetCustomCenterPosition(glm::vec3(100, 200, 7));
    EXPECT_EQ(square->Center(), glm::vec3(100, 200, 0.5f));  // the depth stays the square's own

    // Drops the custom point, so that Initialize aims at the screen centre again.
    square->isCustom = false;
    square->Initialize();
    EXPECT_EQ(square->Center(), glm::vec3(540, 1170, 0.5f));
    EXPECT_TRUE(square->trackingInitialized);
    // Turned to landscape: the first frame with the new orientation aims again.
    engine::Screen::SetSize(2340, 1080);
    app.StepFrames(1);
    EXPECT_EQ(square->Center(), glm::vec3(540, 1170, 0.5f));  // same orientation reading: kept
    // The size was already changed, but only the new orientation reading makes the square aim
    // again. The middle of 2340 x 1080 is then (1170, 540).
    DeviceOrientationSource::SetOverride(DeviceOrientation::LandscapeLeft);
    app.StepFrames(1);
    EXPECT_EQ(square->Center(), glm::vec3(1170, 540, 0.5f));
}

TEST_F(FocusSquareTest, TheSquareFollowsTheFloorAndTheStartButtonOnlyWhileAPlaneIsAimedAt) {
    auto* machine = StartFlow();
    auto* anchor = Anchor();
    ASSERT_NE(anchor, nullptr);
    // The limit matches the floor's frame 20: the checks that follow need the listener running
    // while no plane has been found.
    ASSERT_TRUE(
        app.RunUntil([&] { return machine->CurrentStateName() == "PlaneDetectionEventListener"; }, 20));
    app.StepFrames(2);
    ASSERT_TRUE(square->GetGameObject()->ActiveSelf());

    // No floor yet: the square floats half a metre ahead, lying flat towards the camera.
    EXPECT_EQ(square->CurrentState(), ARFocusSquare::State::Finding);
    EXPECT_TRUE(finding->ActiveSelf());
    EXPECT_FALSE(selecting->ActiveSelf());
    EXPECT_FALSE(Usable(anchor));
    const glm::vec3 cameraPosition = camera->GetTransform()->Position();
    const glm::vec3 squarePosition = finding->GetTransform()->Position();
    // The world point half a metre deep under the screen centre, worked out from the camera alone
    // and not from the square.
    const glm::vec3 expected = camera->ScreenToWorldPoint(glm::vec3(540, 1170, 0.5f));
    EXPECT_NEAR(glm::distance(squarePosition, expected), 0.0f, 1e-4f);
    EXPECT_LT(squarePosition.y, cameraPosition.y);
    const glm::vec3 forward = finding->GetTransform()->Forward();
    // Flat means that the forward direction has no height and, below, that up points straight up.
    // The square turns only about the vertical axis.
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(forward, cameraPosition - squarePosition), 0.0f);  // towards the camera
    EXPECT_NEAR(finding->GetTransform()->Up().y, 1.0f, 1e-4f);

    // A press before a plane is aimed at is refused by the panel.
    engine::PointerEventData click;
    anchor->startUIButton->OnPointerClick(click);
    EXPECT_EQ(machine->CurrentStateName(), "PlaneDetectionEventListener");

    // The floor appears: the selecting point stands on it under the aiming ray.
    ASSERT_TRUE(app.RunUntil([&] { return square->CurrentState() == ARFocusSquare::State::Found; }, 60));
    EXPECT_TRUE(Usable(anchor));
    EXPECT_FALSE(finding->ActiveSelf());
    EXPECT_TRUE(selecting->ActiveSelf());
    const glm::vec3 point = square->GetARAnchorPosition();
    // The floor of the room lies at height 0.
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(540, 1170));
    // The length of the point's projection on the aiming ray. Going that far along the ray must
    // end at the point itself, so the distance below measures how far the point lies off the ray.
    const float along = glm::dot(point - ray.origin, glm::normalize(ray.direction));
    EXPECT_NEAR(glm::distance(ray.origin + glm::normalize(ray.direction) * along, point), 0.0f, 1e-3f);

    // Looking away from every plane: disabled again in the first frame without a hit.
    auto* manager = rig.Child("ARCamera")->GetComponent<engine::ar::ARCameraManager>();
    // The camera path would otherwise set the pose again and undo the LookAt calls below.
    manager->drivePose = false;
    // The floor reaches from z -1.5 to 2.5 (centre 0.5, size 4). This aim meets height 0 only at z
    // -20, far outside it, so no plane is hit.
    camera->GetTransform()->LookAt(glm::vec3(0, 0, -20));
    app.StepFrames(1);
    EXPECT_EQ(square->CurrentState(), ARFocusSquare::State::Finding);
    EXPECT_FALSE(Usable(anchor));
    camera->GetTransform()->LookAt(glm::vec3(0, 0, 0.5f));
    app.StepFrames(1);
    EXPECT_TRUE(Usable(anchor));

    // The press goes through while the listener runs; the square is put away.
    ARCanvas::Instance(false)->GetARPlaneDetection()->PushStartARButton();
    // Two transitions away, through CompletedARFocusSquare to the parked state, so a few frames
    // are enough.
    ASSERT_TRUE(app.RunUntil([&] { return machine->CurrentStateName() == "Placed"; }, 5));
    EXPECT_FALSE(square->GetGameObject()->ActiveSelf());
}

TEST_F(FocusSquareTest, AboveTheHorizonTheFindingSquareStaysWhereItWas) {
    rig.components->ActivationARFocusSquareObject();
    square->Initialize();
    auto* manager = rig.Child("ARCamera")->GetComponent<engine::ar::ARCameraManager>();
    // Long enough for the finding square to take a position, and too short for the floor, which
    // comes at frame 20.
    app.StepFrames(3);
    manager->drivePose = false;
    const glm::vec3 before = finding->GetTransform()->Position();
    camera->GetTransform()->SetPosition(glm::vec3(0, 1.4f, -1.5f));
    // The target is 1.6 m higher and 3.5 m ahead, so the camera points about 25 degrees above the
    // horizon.
    camera->GetTransform()->LookAt(glm::vec3(0, 3, 2));  // up at the ceiling, nothing tracked there
    app.StepFrames(2);
    EXPECT_EQ(square->CurrentState(), ARFocusSquare::State::Finding);
    // Compared exactly, without a tolerance: the square must not have moved at all.
    EXPECT_EQ(finding->GetTransform()->Position(), before);
}

TEST_F(FocusSquareTest, PlacingHidesThePlanesFoundSoFarAndALaterPlaneIsFoundAgain) {
    auto* controller = rig.components->GetARController();
    auto* planes = rig.origin->GetComponent<engine::ar::ARPlaneManager>();
    EXPECT_EQ(controller->CurrentState(), ARController::State::Finding);
    // The floor comes at tracking frame 20 and the table at 200, so the limits of 60 here and 300
    // below leave room for the start of the session.
    ASSERT_TRUE(app.RunUntil([&] { return planes->TrackableCount() == 1; }, 60));
    EXPECT_EQ(controller->CurrentState(), ARController::State::Found);
    auto* floor = planes->Trackables().front();
    EXPECT_EQ(floor->GetGameObject()->Tag(), ARController::PLANE_TAG);
    auto* floorRenderer = floor->GetGameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(floorRenderer, nullptr);
    EXPECT_TRUE(floorRenderer->Enabled());

    // Placing ends the search and hides the planes known at this moment; it does not settle how
    // later ones are shown.
    controller->AddCharacter();
    EXPECT_EQ(controller->CurrentState(), ARController::State::Completed);
    EXPECT_FALSE(floorRenderer->Enabled());

    ASSERT_TRUE(app.RunUntil([&] { return planes->TrackableCount() == 2; }, 300));
    EXPECT_EQ(controller->CurrentState(), ARController::State::Found);
    EXPECT_TRUE(
        planes->Trackables().back()->GetGameObject()->GetComponent<engine::MeshRenderer>()->Enabled());
    // The controller is back in Found, yet only the new plane is drawn. The floor hidden by the
    // placing stays hidden.
    EXPECT_FALSE(floorRenderer->Enabled());

    // A reset forgets the planes and starts finding afresh.
    controller->ResetSession();
    EXPECT_EQ(controller->CurrentState(), ARController::State::Finding);
    // The state changes at once, but the planes are only expected to be gone after a few frames.
    app.StepFrames(3);
    EXPECT_EQ(planes->TrackableCount(), 0);
}

}  // namespace
