/*
 * Follows the session's state from None to tracking with a simulated service that sets how many
 * frames the stages take. The state is static, so tests read it without a session object, while
 * Record gathers the announced changes. Some tests build the session themselves instead of using
 * ARTestScene, to decide which simulated scene it starts from. The last ones pause and reset a
 * tracking session and check what becomes of the planes and the frame count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ARTestScene.h"

using namespace engine;
using namespace engine::ar;
using engine::ar::testing::ARTestScene;

namespace {
// Returns the changes announced during the given frames, not the state at the start. The callback
// writes into the local seen, so the subscription has to end before the function returns.
std::vector<ARSessionState> Record(ARTestScene& scene, int frames) {
    std::vector<ARSessionState> seen;
    auto sub = ARSession::OnStateChanged().Subscribe([&](const ARSessionState& s) { seen.push_back(s); });
    scene.app.StepFrames(frames);
    sub.Dispose();
    return seen;
}
}  // namespace

TEST(ARSession, GoesFromCheckingToTrackingInTheScenesFrames) {
    ARTestScene scene(ARTestScene::Room());  // checking 2 frames, initialising 3
    EXPECT_EQ(ARSession::State(), ARSessionState::None);
    std::vector<ARSessionState> perFrame;
    for (int i = 0; i < 7; ++i) {
        scene.app.StepFrames(1);
        perFrame.push_back(ARSession::State());
    }
    using S = ARSessionState;
    // Checking takes frames 1 and 2, Ready one frame and initialising frames 4 to 6, so tracking
    // starts at frame 7.
    EXPECT_EQ(perFrame, (std::vector<S>{S::CheckingAvailability, S::CheckingAvailability, S::Ready,
                                        S::SessionInitializing, S::SessionInitializing,
                                        S::SessionInitializing, S::SessionTracking}));
}

TEST(ARSession, AnnouncesEachChangeOnce) {
    ARTestScene scene(ARTestScene::Room());
    // Tracking starts at frame 7, so the 5 frames after it would show a repeated announcement.
    auto seen = Record(scene, 12);
    using S = ARSessionState;
    EXPECT_EQ(seen, (std::vector<S>{S::CheckingAvailability, S::Ready, S::SessionInitializing,
                                    S::SessionTracking}));
}

TEST(ARSession, AnUnsupportedDeviceStaysUnsupported) {
    ARSceneDescription d;
    d.supported = false;
    ARTestScene scene(d);
    auto seen = Record(scene, 10);
    EXPECT_EQ(seen, (std::vector<ARSessionState>{ARSessionState::CheckingAvailability,
                                                 ARSessionState::Unsupported}));
    EXPECT_EQ(ARSession::State(), ARSessionState::Unsupported);
}

TEST(ARSession, AServiceThatNeedsInstallingWaitsForTheInstall) {
    ARSceneDescription d;
    d.needsInstall = true;
    d.installingFrames = 3;
    ARTestScene scene(d);
    // Runs well past the check, to show that the session waits for Install instead of installing
    // by itself.
    scene.app.StepFrames(10);
    EXPECT_EQ(ARSession::State(), ARSessionState::NeedsInstall);
    ARSession::Install();
    scene.app.StepFrames(1);
    EXPECT_EQ(ARSession::State(), ARSessionState::Installing);
    EXPECT_LT(scene.UntilTracking(), 20);
}

TEST(ARSession, WithoutAnyServiceARunningSessionIsUnsupported) {
    engine::testing::HeadlessApp app;
    auto* go = GameObject::Create("AR Session");
    // Inactive while it is set up, so the session does not start with its default scene before the
    // name is cleared.
    go->SetActive(false);
    go->AddComponent<ARSession>()->simulatedScene.clear();
    go->SetActive(true);
    app.StepFrames(2);
    EXPECT_EQ(ARSession::State(), ARSessionState::Unsupported);
}

TEST(ARSession, ABrokenSimulatedSceneIsReportedAndLeavesTheDeviceUnsupported) {
    engine::testing::HeadlessApp app;
    auto* go = GameObject::Create("AR Session");
    go->SetActive(false);
    auto* session = go->AddComponent<ARSession>();
    // The path leaves the content, so loading it fails with an exception; the session has to turn
    // that into a log entry and a state.
    session->simulatedScene = "../outside";
    go->SetActive(true);
    app.StepFrames(2);
    EXPECT_EQ(ARSession::State(), ARSessionState::Unsupported);
    EXPECT_TRUE(app.Logs().Contains("the simulated AR service cannot start"));
}

TEST(ARSession, StartsTheShippedRoomWhenNoServiceIsGiven) {
    engine::testing::HeadlessApp app;
    GameObject::Create("AR Session")->AddComponent<ARSession>();
    // 100 is the limit of frames to wait, not an expected time.
    EXPECT_TRUE(app.RunUntil([] { return ARSession::State() == ARSessionState::SessionTracking; }, 100));
}

TEST(ARSession, DisablingTheSessionStopsTrackingAndEnablingResumesIt) {
    ARTestScene scene(ARTestScene::Room());
    scene.UntilTrackingFrame(6);
    const long long before = scene.provider->TrackingFrame();
    scene.session->SetEnabled(false);
    scene.app.StepFrames(3);
    EXPECT_EQ(ARSession::State(), ARSessionState::Ready);
    // The frame count stands still while paused and goes on with the next number, so scripted
    // events are neither skipped nor replayed.
    EXPECT_EQ(scene.provider->TrackingFrame(), before);
    EXPECT_EQ(scene.planes->TrackableCount(), 2);  // planes stay while paused
    scene.session->SetEnabled(true);
    scene.UntilTracking();
    EXPECT_EQ(scene.provider->TrackingFrame(), before + 1);
}

TEST(ARSession, ResetForgetsThePlanesAndDetectsThemAgainUnderNewIds) {
    ARTestScene scene(ARTestScene::Room());
    scene.UntilTrackingFrame(6);
    ASSERT_EQ(scene.planes->TrackableCount(), 2);
    // Index 1 is read before and after the reset, so the check relies on both rounds listing the
    // planes in the same order.
    const TrackableId oldFloor = scene.planes->Trackables()[1]->GetTrackableId();
    std::vector<ARPlanesChangedEventArgs> changes;
    auto sub = scene.planes->PlanesChanged().Subscribe(
        [&](const ARPlanesChangedEventArgs& e) { changes.push_back(e); });
    scene.session->Reset();
    scene.app.StepFrames(1);
    EXPECT_EQ(ARSession::State(), ARSessionState::SessionInitializing);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].removed.size(), 2u);
    EXPECT_EQ(scene.planes->TrackableCount(), 0);
    scene.UntilTrackingFrame(6);
    ASSERT_EQ(scene.planes->TrackableCount(), 2);
    // The old id no longer finds a plane although subId1 is the same again, so the new id differs
    // in its other part.
    EXPECT_EQ(scene.planes->GetPlane(oldFloor), nullptr);
    EXPECT_EQ(scene.planes->Trackables()[1]->GetTrackableId().subId1, oldFloor.subId1);
    sub.Dispose();
}
