/*
 * Exercises the AR movers in a simulated room, partly with scripted taps and drags that pass
 * through the touch detector and partly by calling a mover directly. The fixture builds the scene
 * and waits until the session tracks; a test then calls StartUp on the mover to build its parts
 * and connect them to the touches. Expected positions come from projecting a world point to the
 * screen, tapping there and reading where the character root ends up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TouchTestSupport.h"
#include "app/characters/touch/TouchDetector.h"
#include "app/characters/touch/VrmARMover.h"
#include "app/characters/touch/VrmARScaleMover.h"
#include "app/characters/touch/VrmFacing.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/Math.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;
using namespace touchtest;
namespace ar = engine::ar;

namespace {

// A room seen from (0, 1.5, -2), looking at the origin: a 10 x 10 floor, a
// wall across it at z = 1 (x within 2, up to 2.4 high) and a small table top
// half a metre high at (1, 0.5, 0).
constexpr const char* kRoom = R"({
    "camera": {"path": [{"frame": 0, "position": [0, 1.5, -2], "lookAt": [0, 0, 0]}]},
    "planes": [
        {"id": 1, "position": [0, 0, 0], "size": [10, 10]},
        {"id": 2, "position": [0, 1.2, 1], "eulerAngles": [-90, 0, 0], "size": [4, 2.4]},
        {"id": 3, "position": [1, 0.5, 0], "size": [0.6, 0.6]}
    ]
})";

// The AR scene's parts: the session origin with the plane and ray-cast
// managers, the AR camera, the resident touch detector and the AR viewport
// with its mover and a shown character.
struct ARScene : ::testing::Test {
    // Declared first, so it is built before the touch source and destroyed after it.
    engine::testing::HeadlessApp app;
    engine::ScriptedTouchSource script;
    // Plain pointers to components made in SetUp; the fixture does not own them, and a test that
    // destroys one must not use it afterwards.
    ar::ARRaycastManager* raycast = nullptr;
    engine::Camera* arCamera = nullptr;
    TestViewport* viewport = nullptr;
    VrmARMover* mover = nullptr;
    CharacterVrm* character = nullptr;

    // The provider is set before the plane manager, the ray-cast manager and the session are
    // created, and the detector is there before a test calls StartUp, which subscribes to it.
    void SetUp() override {
        CommonDataProvider::ResetInstanceForTests();
        ar::ARSystem::Current().SetProvider(
            std::make_unique<ar::SimulatedARProvider>(ar::ARSceneDescription::Parse(kRoom)));
        auto* origin = engine::GameObject::Create("AR Session Origin");
        origin->AddComponent<ar::ARPlaneManager>();
        raycast = origin->AddComponent<ar::ARRaycastManager>();
        auto* cameraObject = engine::GameObject::Create("AR Camera", origin->GetTransform());
        arCamera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<ar::ARCameraManager>();
        origin->AddComponent<ar::ARSession>();
        engine::GameObject::Create("TouchDetector")->AddComponent<TouchDetector>();
        auto* go = engine::GameObject::Create("ARCharacterVrmDisplay");
        viewport = go->AddComponent<TestViewport>();
        viewport->UseCamera(arCamera);
        mover = go->AddComponent<VrmARMover>();
        character = viewport->ShowCharacter();
        CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(viewport);
        // Gives up after 50 frames, so a session that never tracks fails here and not as a
        // puzzling missed tap in the test body.
        ASSERT_TRUE(
            app.RunUntil([] { return ar::ARSession::State() == ar::ARSessionState::SessionTracking; }, 50));
        app.StepFrames(1);
    }
    // The hub is shared by the whole process; without this the next test would start with an entry
    // for a viewport of this one.
    void TearDown() override { CommonDataProvider::ResetInstanceForTests(); }

    engine::Transform* Root() { return static_cast<engine::Component*>(character)->GetTransform(); }
    // The inverse of the tap's ray: a tap at the returned pixel casts back through `world`. The
    // depth that the projection also yields is dropped.
    glm::vec2 ScreenOf(const glm::vec3& world) { return glm::vec2(arCamera->WorldToScreenPoint(world)); }
    // Plays the tap to its end, then runs one more frame before the caller looks at the result.
    void TapAt(glm::vec2 screen) {
        script.Tap(1, screen);
        while (!script.Finished()) app.StepFrames(1);
        app.StepFrames(1);
    }
};

using ARMovers = ARScene;

// Bounds the distance between the two points, not each axis on its own.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, eps)
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

}  // namespace

// The initial-placement mover does not exist until one of the start-up calls, so callers that come
// earlier get null.
TEST_F(ARMovers, NothingIsBuiltBeforeStartUp) {
    EXPECT_EQ(mover->GetVrmARInitializeMover(), nullptr);
    mover->ResetPosition();  // does nothing, and needs nothing
    EXPECT_EQ(Root()->Position(), glm::vec3(0.0f));
}

// Seen from above, the camera lies (1.5, -2.5) from the old spot and (-0.6, -1.2) from the tapped
// one. These are bearings of about 149 and 207 degrees, far enough apart to tell which spot the
// facing was taken from.
TEST_F(ARMovers, ATapOnTheFloorPlacesTheCharacterFacingTheCameraFromWhereItStood) {
    mover->StartUp(raycast);
    const glm::vec3 before(-1.5f, 0.0f, 0.5f);
    Root()->SetPosition(before);
    const glm::vec3 target(0.6f, 0.0f, -0.8f);
    TapAt(ScreenOf(target));
    ExpectNear(Root()->Position(), target, 2e-3f);
    const glm::vec3 camera = arCamera->GetTransform()->Position();
    EXPECT_NEAR(YawDegrees(Root()->Rotation()), YawDegrees(YawRotationTowards(before, camera)), 1e-2f);
    // Not the facing from the tapped point: the two differ by far more than the tolerance.
    EXPECT_GT(std::abs(YawDegrees(YawRotationTowards(target, camera)) -
                       YawDegrees(YawRotationTowards(before, camera))),
              10.0f);
    // Upright: the turn is about the vertical axis alone.
    EXPECT_NEAR(glm::dot(Root()->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

// On its way from (0, 1.5, -2) to (0, 0, 2) the ray crosses z = 1 at a height of 0.375, well
// inside the wall, so the list holds the wall and then the floor. The mover has to pass over the
// first hit.
TEST_F(ARMovers, ATapThroughAWallPlacesTheCharacterOnTheFloorBehindIt) {
    mover->StartUp(raycast);
    const glm::vec3 behind(0.0f, 0.0f, 2.0f);
    std::vector<ar::ARRaycastHit> hits;
    ASSERT_TRUE(raycast->Raycast(ScreenOf(behind), hits, ar::TrackableType::PlaneWithinPolygon));
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_EQ(hits[0].Plane()->Alignment(), ar::PlaneAlignment::Vertical);  // the wall comes first
    TapAt(ScreenOf(behind));
    ExpectNear(Root()->Position(), behind, 2e-3f);
}

// The ray through the table top would go on to the floor at (1.5, 0, 1). Landing there would mean
// that a later hit had won.
TEST_F(ARMovers, ATapOverTwoUpwardPlanesUsesTheFirstHit) {
    mover->StartUp(raycast);
    TapAt(ScreenOf({1.0f, 0.5f, 0.0f}));
    ExpectNear(Root()->Position(), {1.0f, 0.5f, 0.0f}, 2e-3f);  // the table top, not the floor below it
}

// The ray drops only 0.3 over the 3 metres to the wall, so it would come down to floor height at z
// = 13, while the floor ends at z = 5. Both position and rotation must stay as they were.
TEST_F(ARMovers, ATapThatMeetsNoFloorLeavesTheCharacterWhereItIs) {
    mover->StartUp(raycast);
    Root()->SetPositionAndRotation({0.3f, 0.0f, 0.2f}, engine::QuaternionFromEuler({0, 40, 0}));
    const glm::quat turned = Root()->Rotation();
    TapAt(ScreenOf({0.0f, 1.2f, 1.0f}));  // the wall alone: its floor point lies beyond the floor
    ExpectNear(Root()->Position(), {0.3f, 0.0f, 0.2f});
    EXPECT_NEAR(engine::AngleBetween(Root()->Rotation(), turned), 0.0f, 1e-3f);
}

// A full screen width of 1080 pixels is worth 90 degrees, with the sign reversed: -270 gives
// +22.5, so 10 becomes 32.5. The pan of 5000 is capped at -90, which leads from 32.5 to -57.5.
TEST_F(ARMovers, APanTurnsTheCharacterAboutItsOwnVerticalAxis) {
    mover->StartUp(raycast);
    Root()->SetRotation(engine::QuaternionFromEuler({0, 10, 0}));
    mover->vrmARPanMover->Invoke(Pan(-270));  // a quarter screen to the left
    EXPECT_NEAR(YawDegrees(Root()->Rotation()), 32.5f, 1e-3f);
    mover->vrmARPanMover->Invoke(Pan(5000));  // never more than 90 at once
    EXPECT_NEAR(YawDegrees(Root()->Rotation()), -57.5f, 1e-3f);
    EXPECT_FLOAT_EQ(mover->vrmARPanMover->LimitPan(Pan(1080)), -90.0f);
}

// Were the second StartUp to add a subscription beside the first, each pan would be applied twice
// and the same drag would turn the character about twice as far.
TEST_F(ARMovers, ADragOnTheScreenTurnsTheCharacterOnceHoweverOftenTheSceneStartsUp) {
    auto dragAndMeasure = [&] {
        // Both measurements start from no rotation, so they can be compared directly.
        Root()->SetRotation(glm::quat(1, 0, 0, 0));
        script.Drag(1, {200, 300}, {740, 300}, 12);
        while (!script.Finished()) app.StepFrames(1);
        app.StepFrames(1);
        return YawDegrees(Root()->Rotation());
    };
    mover->StartUp(raycast);
    const float once = dragAndMeasure();
    EXPECT_LT(once, -30.0f);
    mover->StartUp(raycast);
    EXPECT_NEAR(dragAndMeasure(), once, 1e-3f);
}

// This start-up offers only the initial placement: the mover for it exists, but the ray-cast
// manager stays empty, no double-tap mover is made and neither stream gains an observer, so a tap
// on the floor changes nothing.
TEST_F(ARMovers, StartUpQrBuildsTheMoversWithoutWiringTouches) {
    mover->StartUpQr(raycast);
    ASSERT_NE(mover->GetVrmARInitializeMover(), nullptr);
    EXPECT_FALSE(TouchDetector::Instance(false)->OnTapUpdated().HasObservers());
    EXPECT_FALSE(TouchDetector::Instance(false)->OnPanUpdated().HasObservers());
    TapAt(ScreenOf({0.5f, 0.0f, -0.5f}));
    EXPECT_EQ(Root()->Position(), glm::vec3(0.0f));
    EXPECT_EQ(mover->vrmDoubleTapMover, nullptr);
    EXPECT_FALSE(mover->arRayCastManager);
}

// Unlike a tap, this placement takes the facing from the new spot.
TEST_F(ARMovers, TheInitialPlacementStandsTheCharacterThereFacingTheCamera) {
    mover->StartUp(raycast);
    const glm::vec3 spot(-0.7f, 0.0f, 0.4f);
    mover->GetVrmARInitializeMover()->Invoke(spot);
    ExpectNear(Root()->Position(), spot);
    glm::vec3 toCamera = arCamera->GetTransform()->Position() - spot;
    // Flattened because the camera is 1.5 above the floor and the character must turn towards it
    // without leaning back.
    toCamera.y = 0.0f;
    EXPECT_NEAR(glm::dot(Root()->Forward(), glm::normalize(toCamera)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(Root()->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

TEST_F(ARMovers, WithoutAShownCharacterTheMoversDoNothing) {
    mover->StartUp(raycast);
    // Takes effect at once, so the viewport already reports no character before the tap is played.
    engine::DestroyImmediate(character->GetGameObject());
    character = nullptr;
    ASSERT_EQ(viewport->GetCharacterVrm(), nullptr);
    TapAt(ScreenOf({0.5f, 0.0f, -0.5f}));
    mover->vrmARPanMover->Invoke(Pan(300));
    mover->GetVrmARInitializeMover()->Invoke({1, 0, 1});
    // A mover that reached for the missing character would have failed in the frame loop, which logs it.
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Error), 0);
}

// Destroy is carried out during the frame, hence the step before the streams are checked. The
// detector lives on a separate object and stays, so observers left on it would refer to movers
// that are gone.
TEST_F(ARMovers, TheSubscriptionsEndWithTheViewport) {
    mover->StartUp(raycast);
    ASSERT_TRUE(TouchDetector::Instance(false)->OnTapUpdated().HasObservers());
    engine::Destroy(viewport->GetGameObject());
    app.StepFrames(1);
    EXPECT_FALSE(TouchDetector::Instance(false)->OnTapUpdated().HasObservers());
    EXPECT_FALSE(TouchDetector::Instance(false)->OnPanUpdated().HasObservers());
}

// Straight above, the horizontal offset is zero and gives no direction; normalising it would yield
// NaN. The result must still be a unit quaternion. The second target, (3, 5, 0), has the
// horizontal offset (3, 0), hence 90 degrees.
TEST(VrmFacing, TheYawTowardsAPointStraightAboveIsAFiniteTurn) {
    const glm::quat q = YawRotationTowards({0, 0, 0}, {0, 2, 0});
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(q * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);  // still upright
    const glm::quat side = YawRotationTowards({0, 0, 0}, {3, 5, 0});
    EXPECT_NEAR(YawDegrees(side), 90.0f, 1e-3f);  // the height of the target does not tilt it
}

// The local scale is multiplied and then held between 0.1 and 1: 0.5 x 3 = 1.5 is cut to 1, 0.12 x
// 0.5 = 0.06 is raised to 0.1, and 0.5 x 1.2 = 0.6 passes unchanged. The mover is built directly
// on the viewport, so StartUp is not needed.
TEST_F(ARMovers, APinchScalesTheCharacterBetweenItsLimits) {
    VrmARScaleMover scale(viewport);
    struct Case {
        float start, multiplier, expected;
    };
    for (auto c : {Case{0.5f, 3.0f, 1.0f}, Case{0.12f, 0.5f, 0.1f}, Case{0.5f, 1.2f, 0.6f}}) {
        Root()->SetLocalScale(glm::vec3(c.start));
        scale.Invoke(Scale(c.multiplier));
        ExpectNear(Root()->LocalScale(), glm::vec3(c.expected), 1e-4f);
    }
}
