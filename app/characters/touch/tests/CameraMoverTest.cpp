/*
 * Checks how gestures move the camera rig: a pan turns the yaw pivot, a pinch sets the camera's
 * local z and a two-finger drag shifts the position node. Some tests hand a ready-made gesture to
 * a mover and expect exact figures; others play scripted touches through the detector, where part
 * of the movement is spent on recognising the gesture, so they mostly check bounds. The viewport
 * on which a pan acts is looked up in the shared hub, which the fixture fills and clears around
 * its tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TouchTestSupport.h"
#include "app/characters/touch/TouchDetector.h"
#include "app/characters/touch/VrmMover.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "engine/core/Math.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace mirova;
using namespace touchtest;

namespace {

// The camera scene's parts: the resident touch detector and upper canvas, and
// the camera viewport with its rig and the mover, registered in the hub.
struct CameraScene : ::testing::Test {
    engine::testing::HeadlessApp app;
    engine::ScriptedTouchSource script;
    // Set in SetUp and not owned here; both components sit on the same object and go together when
    // it is destroyed.
    TestViewport* viewport = nullptr;
    VrmMover* mover = nullptr;

    // The detector and the canvas have to exist before the frame at the end, in which the mover
    // starts: without a detector it would connect to no touches.
    void SetUp() override {
        CommonDataProvider::ResetInstanceForTests();
        engine::GameObject::Create("TouchDetector")->AddComponent<TouchDetector>();
        auto* upper = engine::GameObject::Create("CommonUpperLayerCanvas");
        auto* screen = engine::GameObject::Create("ScreenRect", upper->GetTransform());
        upper->AddComponent<CommonUpperLayerCanvasBehaviour>()->screenRect =
            engine::Ref<engine::RectTransform>(screen->AddComponent<engine::RectTransform>());
        auto* go = engine::GameObject::Create("CameraCharacterVrmDisplay");
        viewport = go->AddComponent<TestViewport>();
        viewport->BuildRig(-3.0f);  // 3 in front of the character, looking along +z at it
        mover = go->AddComponent<VrmMover>();
        // A pan turns whichever viewport is named here, and with no entry it turns nothing.
        CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(viewport);
        app.StepFrames(1);
    }
    void TearDown() override { CommonDataProvider::ResetInstanceForTests(); }

    engine::Transform* Yaw() { return viewport->GetCameraRotateYTransform(); }
    // Signed: the rig starts at -3, while the scale mover writes its distance as a positive z.
    float CameraZ() { return viewport->GetCameraDistanceTransform()->LocalPosition().z; }
};

using CameraMovers = CameraScene;

}  // namespace

// Nothing in the set-up hands the mover to the viewport; they only share an object. The camera
// itself is the distance node, so a change to that node moves the camera directly.
TEST_F(CameraMovers, TheViewportFindsItsMover) {
    ASSERT_TRUE(viewport->HasVrmMover());
    EXPECT_EQ(viewport->GetVrmMover(), static_cast<IVrmMover*>(mover));
    EXPECT_EQ(viewport->GetCameraDistanceTransform(), viewport->GetCamera()->GetTransform());
}

// The angle is -90 times the share of the width: 540 of 1080 gives -45 and -270 gives +22.5. 2160
// would give -180 but is capped at -90.
TEST_F(CameraMovers, APanTurnsTheYawPivotByItsShareOfTheScreenWidth) {
    ASSERT_EQ(engine::Screen::Width(), 1080);
    struct Case {
        float deltaX;
        float degrees;
    };
    for (auto c : {Case{540, -45}, Case{2160, -90}, Case{-270, 22.5f}, Case{0, 0}}) {
        // Turns add up, so each case starts again from zero.
        Yaw()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        mover->vrmPanMover->Invoke(Pan(c.deltaX));
        EXPECT_NEAR(YawDegrees(Yaw()->LocalRotation()), c.degrees, 1e-3f) << c.deltaX;
        // About its own vertical axis only.
        EXPECT_NEAR(glm::dot(Yaw()->LocalRotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-6f);
    }
    // The running total takes the raw movement, including the part of 2160 that the cap kept from
    // turning the view.
    EXPECT_FLOAT_EQ(mover->vrmPanMover->totalMoveX, 540 + 2160 - 270);
    EXPECT_FLOAT_EQ(mover->vrmPanMover->LimitPan(Pan(5000)), -90.0f);
}

// The drag has 12 steps of 45 pixels. The first one already passes the 32 pixels at which a pan
// begins, which leaves 11 steps, or 495 pixels and about -41 degrees.
TEST_F(CameraMovers, ADragOnTheScreenTurnsTheViewRightwardsNegatively) {
    script.Drag(1, {200, 900}, {740, 900}, 12);
    while (!script.Finished()) app.StepFrames(1);
    app.StepFrames(2);
    const float yaw = YawDegrees(Yaw()->LocalRotation());
    // 540 pixels dragged; the part before the pan began is not forwarded.
    EXPECT_LT(yaw, -35.0f);
    EXPECT_GT(yaw, -45.0f);
}

TEST_F(CameraMovers, APanTurnsTheRunningViewportNotItsOwnAndNothingWithoutOne) {
    // Another scene's viewport, kept inactive so that it does not meet this one as a second instance.
    auto* otherObject = engine::GameObject::Create("Other");
    otherObject->SetActive(false);
    auto* other = otherObject->AddComponent<TestViewport>();
    other->BuildRig(-3.0f);
    CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(other);
    // Built on this scene's viewport while the hub names the other one; the hub's entry decides
    // which rig turns.
    VrmPanMover pan(viewport);
    pan.Invoke(Pan(540));
    EXPECT_NEAR(YawDegrees(other->GetCameraRotateYTransform()->LocalRotation()), -45.0f, 1e-3f);
    EXPECT_NEAR(YawDegrees(Yaw()->LocalRotation()), 0.0f, 1e-6f);

    CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Reset();
    VrmPanMover lonely(viewport);
    lonely.Invoke(Pan(540));
    // With no running viewport the pan is dropped before it is counted, so even the total stays at
    // zero.
    EXPECT_EQ(lonely.totalMoveX, 0.0f);
    EXPECT_NEAR(YawDegrees(Yaw()->LocalRotation()), 0.0f, 1e-6f);
}

TEST_F(CameraMovers, APinchMovesTheCameraWithinItsLimits) {
    auto* scale = mover->vrmScaleMover.get();
    ASSERT_FLOAT_EQ(CameraZ(), -3.0f);  // the scene's placement, until the first pinch
    scale->Invoke(Scale(1.5f));
    EXPECT_NEAR(CameraZ(), 1.5f, 1e-4f);
    for (int i = 0; i < 20; ++i) scale->Invoke(Scale(1.8f));
    EXPECT_FLOAT_EQ(CameraZ(), 1.0f);
    for (int i = 0; i < 20; ++i) scale->Invoke(Scale(0.2f));
    EXPECT_FLOAT_EQ(CameraZ(), 20.0f);
    // The camera keeps its local x and y.
    EXPECT_EQ(viewport->GetCameraDistanceTransform()->LocalPosition().x, 0.0f);
}

// A multiplier of 1 leaves the distance at 3 but still writes it, so a z of 7 set from elsewhere
// is replaced. The local x and y of 0.2 and 0.1 survive.
TEST_F(CameraMovers, APinchOfOneWritesTheKeptDistance) {
    viewport->GetCameraDistanceTransform()->SetLocalPosition({0.2f, 0.1f, 7.0f});
    mover->vrmScaleMover->Invoke(Scale(1.0f));
    EXPECT_EQ(viewport->GetCameraDistanceTransform()->LocalPosition(), glm::vec3(0.2f, 0.1f, 3.0f));
}

TEST_F(CameraMovers, SpreadingFingersOnTheScreenBringsTheCameraNearer) {
    // Starts from z = 3, because the scene's own -3 would count as nearer than 3 without any pinch
    // having worked.
    mover->vrmScaleMover->SetAndPrepareByDistance(3.0f);
    script.Pinch(1, {540, 960}, 200, 500, 10);
    while (!script.Finished()) app.StepFrames(1);
    app.StepFrames(2);
    EXPECT_LT(CameraZ(), 3.0f);
    EXPECT_GE(CameraZ(), 1.0f);
}

// The grabbed point is a world position under the fingers. Shifting the node carries the camera
// along and changes what lies under each pixel, so the point is computed anew after each move and
// must come out as the grabbed one.
TEST_F(CameraMovers, ATwoFingerDragKeepsTheGrabbedPointUnderTheFingers) {
    auto* shift = mover->vrmDoubleTapMover.get();
    const glm::vec2 start(540, 960), path[] = {{600, 1000}, {700, 900}, {300, 1200}};
    shift->Invoke(TwoFinger(GestureRecognizerState::Began, start));
    const glm::vec3 grabbed = shift->beganGesturePosition;
    EXPECT_NEAR(grabbed.z, 0.0f, 1e-4f);  // on the canvas plane
    for (glm::vec2 p : path) {
        auto g = TwoFinger(GestureRecognizerState::Executing, p);
        shift->Invoke(g);
        EXPECT_NEAR(glm::length(shift->GenerateGesturePosition(g) - grabbed), 0.0f, 1e-3f) << p.x;
        EXPECT_EQ(viewport->GetCameraPositionTransform()->Position().z, 0.0f);
    }
    // The checks in the loop compare against a point fixed at the start; this one shows that the
    // view really travelled.
    EXPECT_GT(glm::length(viewport->GetCameraPositionTransform()->Position()), 0.1f);
}

// The node is moved by the grab point minus the current point. With the grab point still at the
// origin this is (-p.x, -p.y), and z is left at 0.
TEST_F(CameraMovers, ADragWhoseBeginWasMissedUsesTheLastGrabPoint) {
    auto* shift = mover->vrmDoubleTapMover.get();
    const auto g = TwoFinger(GestureRecognizerState::Executing, {700, 1100});
    const glm::vec3 p = shift->GenerateGesturePosition(g);
    ASSERT_GT(glm::length(p), 0.1f);
    // No drag began yet: the grab point is the origin, so the view moves by the point's offset.
    shift->Invoke(g);
    EXPECT_NEAR(glm::length(viewport->GetCameraPositionTransform()->Position() - glm::vec3(-p.x, -p.y, 0.0f)),
                0.0f, 1e-4f);
    EXPECT_EQ(shift->beganGesturePosition, glm::vec3(0.0f));
    // A later drag that again misses its begin keeps the grab point of the last one that had it.
    shift->Invoke(TwoFinger(GestureRecognizerState::Began, {400, 800}));
    const glm::vec3 grabbed = shift->beganGesturePosition;
    // Only a gesture in the Began state sets the grab point; an executing one reads it and must
    // not overwrite it.
    shift->Invoke(TwoFinger(GestureRecognizerState::Executing, {300, 700}));
    EXPECT_EQ(shift->beganGesturePosition, grabbed);
}

// The fingers stay 80 pixels apart, so this is a shift and not a pinch. They stop at 700 and 780,
// which puts their centre at 740, the point probed at the end.
TEST_F(CameraMovers, ATwoFingerDragOnTheScreenShiftsTheView) {
    script.Down(1, {500, 900}).Down(2, {580, 900}).NextFrame();
    for (int i = 1; i <= 8; ++i)
        script.Move(1, {500.0f + 25 * i, 900}).Move(2, {580.0f + 25 * i, 900}).NextFrame();
    script.Up(1, {700, 900}).Up(2, {780, 900}).NextFrame();
    while (!script.Finished()) app.StepFrames(1);
    auto* shift = mover->vrmDoubleTapMover.get();
    const glm::vec3 node = viewport->GetCameraPositionTransform()->Position();
    EXPECT_GT(std::abs(node.x), 0.05f);
    EXPECT_NEAR(node.y, 0.0f, 1e-4f);  // a level drag
    // What was grabbed when the drag began lies under where the fingers stopped.
    const glm::vec3 under =
        shift->GenerateGesturePosition(TwoFinger(GestureRecognizerState::Executing, {740, 900}));
    EXPECT_NEAR(glm::length(under - shift->beganGesturePosition), 0.0f, 1e-3f);
}

// Puts the yaw, pitch, position and distance out of place first. On the pitch pivot only x is
// cleared, while its y and z of 10 and 5 are kept. The distance returns to 3 both in the transform
// and in the mover's field, so the next pinch does not start from 9.
TEST_F(CameraMovers, ResetPutsTheWholeRigBack) {
    viewport->GetCameraRotateXTransform()->SetLocalEulerAngles({25.0f, 10.0f, 5.0f});
    Yaw()->SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    viewport->GetCameraPositionTransform()->SetPosition({1.0f, 2.0f, 0.0f});
    mover->vrmScaleMover->SetAndPrepareByDistance(9.0f);
    viewport->GetVrmMover()->ResetPosition();
    EXPECT_NEAR(engine::AngleBetween(Yaw()->Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);
    const glm::vec3 pitch = viewport->GetCameraRotateXTransform()->EulerAngles();
    EXPECT_NEAR(pitch.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pitch.y, 10.0f, 1e-3f);
    EXPECT_NEAR(pitch.z, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CameraZ(), 3.0f);
    EXPECT_FLOAT_EQ(mover->vrmScaleMover->distance, 3.0f);
    EXPECT_EQ(viewport->GetCameraPositionTransform()->Position(), glm::vec3(0.0f));
    // The camera looks as it did before any gesture.
    EXPECT_NEAR(
        engine::AngleBetween(viewport->GetCamera()->GetTransform()->Rotation(), glm::quat(1, 0, 0, 0)), 0.0f,
        1e-3f);
}

// The allowed bands are 0 to 70 and 345 to 360. -10 is first wrapped to 350 and fits; 100 goes to
// the nearer edge 70 and 300 to 345. 207.5 lies exactly halfway between the edges and goes to 70.
// The limiter needs no display, hence the null.
TEST(VrmPanMover, ThePitchLimiterHoldsThePitchToItsTwoBands) {
    VrmPanMover pan(nullptr);
    struct Case {
        float in, out;
    };
    for (auto c : {Case{-10, 350}, Case{100, 70}, Case{300, 345}, Case{207.5f, 70}, Case{30, 30},
                   Case{350, 350}, Case{69, 69}, Case{346, 346}})
        EXPECT_FLOAT_EQ(pan.MakeRotateXWithLimit(c.in), c.out) << c.in;
}

// The detector outlives the viewport, so all three streams must lose their observers; the drag at
// the end would otherwise reach movers that no longer exist.
TEST_F(CameraMovers, TheSubscriptionsEndWithTheViewport) {
    auto* detector = TouchDetector::Instance(false);
    ASSERT_TRUE(detector->OnPanUpdated().HasObservers());
    engine::Destroy(viewport->GetGameObject());
    // Destroy takes effect during a frame, not at the call.
    app.StepFrames(1);
    EXPECT_FALSE(detector->OnPanUpdated().HasObservers());
    EXPECT_FALSE(detector->OnScaleUpdated().HasObservers());
    EXPECT_FALSE(detector->OnDoublePanUpdated().HasObservers());
    script.Drag(1, {100, 100}, {600, 100}, 5);
    while (!script.Finished()) app.StepFrames(1);  // nothing left to move, nothing breaks
}

// Runs without the fixture, which would create a detector, and therefore resets the hub itself at
// both ends. The missing detector is logged, and the movers are still built, so ResetPosition has
// something to work on.
TEST(VrmMover, WithoutATouchDetectorItWiresNothing) {
    engine::testing::HeadlessApp app;
    CommonDataProvider::ResetInstanceForTests();
    auto* go = engine::GameObject::Create("CameraCharacterVrmDisplay");
    go->AddComponent<TestViewport>()->BuildRig(-3.0f);
    auto* mover = go->AddComponent<VrmMover>();
    app.StepFrames(1);
    EXPECT_TRUE(app.Logs().Contains("there is no TouchDetector"));
    ASSERT_NE(mover->vrmScaleMover, nullptr);  // the movers exist; reset still works
    mover->ResetPosition();
    CommonDataProvider::ResetInstanceForTests();
}
