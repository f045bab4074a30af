/*
 * Plays scripted touches to the resident detector and checks which gesture streams report, in
 * which state and with what numbers. The script advances with the app's frames, and the fixture's
 * subscriptions append each event to a vector that the test inspects after Play. States are
 * compared as plain numbers: 2 when a gesture begins, 4 while it executes and 8 when it has ended.
 * The last tests do without the fixture to look at stream creation, the touch helper and a single
 * recogniser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "app/characters/touch/TouchDetector.h"
#include "app/characters/touch/TouchUtil.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;

namespace {

// The resident detector with every stream recorded, fed by a script.
struct GestureFixture : ::testing::Test {
    engine::testing::HeadlessApp app;
    engine::ScriptedTouchSource script;
    TouchDetector* detector = nullptr;
    // These grow for as long as the test runs; one that plays several gestures has to clear them
    // in between.
    std::vector<PanGesture> pans;
    std::vector<ScaleGesture> scales;
    std::vector<TapGesture> taps;
    std::vector<DoubleTapGesture> doublePans;

    // A stream passes on only what happens after it was first read, so the subscriptions are made
    // before a test plays any touch.
    void SetUp() override {
        detector = engine::GameObject::Create("TouchDetector")->AddComponent<TouchDetector>();
        app.StepFrames(1);  // starts it
        detector->OnPanUpdated().Subscribe([this](const PanGesture& g) { pans.push_back(g); });
        detector->OnScaleUpdated().Subscribe([this](const ScaleGesture& g) { scales.push_back(g); });
        detector->OnTapUpdated().Subscribe([this](const TapGesture& g) { taps.push_back(g); });
        detector->OnDoublePanUpdated().Subscribe(
            [this](const DoubleTapGesture& g) { doublePans.push_back(g); });
    }
    // The idle frames at the end let a late or unwanted event arrive, so that the checks for empty
    // streams mean something.
    void Play(int extraFrames = 3) {
        while (!script.Finished()) app.StepFrames(1);
        app.StepFrames(extraFrames);
    }
};

using Gestures = GestureFixture;

}  // namespace

// Of the 10 steps the first covers 30 pixels and is too short, the second reaches 60 and begins
// the pan, and the remaining 8 are forwarded with their own 30 pixels each.
TEST_F(Gestures, AOneFingerDragGivesExecutingPansOnly) {
    // 30 pixels a frame: the pan begins once 32 pixels are covered (not forwarded).
    script.Drag(1, {100, 500}, {400, 500}, 10);
    Play();
    ASSERT_EQ(pans.size(), 8u);
    for (const auto& p : pans) {
        EXPECT_EQ(p.State(), 4);
        EXPECT_FLOAT_EQ(p.DeltaX(), 30.0f);
        EXPECT_FLOAT_EQ(p.DeltaY(), 0.0f);
    }
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(doublePans.empty());
    EXPECT_TRUE(scales.empty());
}

TEST_F(Gestures, ATapGivesOneEndedTapWhereTheFingerLifted) {
    script.Tap(1, {300, 700});
    Play();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].State(), 8);
    EXPECT_FLOAT_EQ(taps[0].FocusX(), 300.0f);
    EXPECT_FLOAT_EQ(taps[0].FocusY(), 700.0f);
    EXPECT_TRUE(pans.empty());
}

// The move of 40 pixels begins the pan and the next 5 are its single forwarded step. The finger
// has then travelled 45 pixels in all and its lifting still counts as a tap, at the point where it
// left the screen.
TEST_F(Gestures, ATapIsRecognisedWhileAOneFingerPanRuns) {
    script.Down(1, {100, 100}).NextFrame().Move(1, {140, 100}).NextFrame().Move(1, {145, 100}).NextFrame();
    script.Up(1, {145, 100}).NextFrame();
    Play();
    ASSERT_EQ(pans.size(), 1u);  // the pan was executing when the finger lifted
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_FLOAT_EQ(taps[0].FocusX(), 145.0f);
}

// Each case breaks one condition of a tap: its length, its travel (100 pixels here, while 45 still
// pass), the single finger, or the regular lift. They share one detector, so each also shows that
// the press before it left nothing behind.
TEST_F(Gestures, PressesThatAreNotTapsGiveNoTap) {
    struct Case {
        const char* what;
        std::function<void(engine::ScriptedTouchSource&)> play;
    };
    const Case cases[] = {
        {"held for a second",
         [](auto& s) {
             s.Down(1, {300, 300}).NextFrame(60).Up(1, {300, 300}).NextFrame();
         }},
        {"moved too far",
         [](auto& s) {
             s.Drag(1, {300, 300}, {300, 400}, 2);
         }},
        {"two fingers",
         [](auto& s) {
             s.Down(1, {300, 300})
                 .Down(2, {500, 300})
                 .NextFrame()
                 .Up(1, {300, 300})
                 .Up(2, {500, 300})
                 .NextFrame();
         }},
        {"cancelled",
         [](auto& s) {
             s.Down(1, {300, 300}).NextFrame().Cancel(1).NextFrame();
         }},
    };
    for (const auto& c : cases) {
        c.play(script);
        Play();
        EXPECT_TRUE(taps.empty()) << c.what;
        // Keeps a failure in one case from being reported again for the next ones.
        taps.clear();
    }
    // The detector still taps afterwards.
    script.Tap(1, {10, 10});
    Play();
    EXPECT_EQ(taps.size(), 1u);
}

// After two moves of 20 the centre has travelled 40 pixels and the gesture begins at y = 840. The
// four other moves execute at 860 to 920. The centre's x is (400 + 480) / 2 = 440, and lifting the
// fingers adds no event.
TEST_F(Gestures, ATwoFingerDragBeginsThenExecutesAtTheFingersCentre) {
    script.Down(1, {400, 800}).Down(2, {480, 800}).NextFrame();
    for (int i = 1; i <= 6; ++i) script.Move(1, {400, 800 + 20 * i}).Move(2, {480, 800 + 20 * i}).NextFrame();
    script.Up(1, {400, 920}).Up(2, {480, 920}).NextFrame();
    Play();
    // 20 pixels a frame: begun at 40, then four more moves.
    ASSERT_EQ(doublePans.size(), 5u);
    EXPECT_EQ(doublePans[0].State(), 2);
    EXPECT_FLOAT_EQ(doublePans[0].FocusY(), 840.0f);
    for (size_t i = 1; i < doublePans.size(); ++i) {
        EXPECT_EQ(doublePans[i].State(), 4);
        EXPECT_FLOAT_EQ(doublePans[i].FocusX(), 440.0f);
        EXPECT_FLOAT_EQ(doublePans[i].FocusY(), 840.0f + 20.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(doublePans[i].DeltaY(), 20.0f);
    }
    EXPECT_TRUE(scales.empty());  // the fingers kept their distance
    EXPECT_TRUE(pans.empty());
    EXPECT_TRUE(taps.empty());
}

// A multiplier is the change since the previous update, not since the start, so the factors of one
// pinch have to be multiplied to give its total.
TEST_F(Gestures, APinchGivesExecutingScalesAboveOneWhileSpreadingAndBelowWhileClosing) {
    struct Case {
        float from, to;
        bool spreading;
    };
    for (auto c : {Case{200, 400, true}, Case{400, 200, false}}) {
        // Both pinches record into the same vector, and the product must cover only the current
        // one.
        scales.clear();
        script.Pinch(1, {540, 960}, c.from, c.to, 10);
        Play();
        ASSERT_GE(scales.size(), 5u);
        float product = 1.0f;
        for (const auto& s : scales) {
            EXPECT_EQ(s.State(), 4);
            EXPECT_EQ(s.ScaleMultiplier() > 1.0f, c.spreading) << s.ScaleMultiplier();
            product *= s.ScaleMultiplier();
        }
        // Together with the (unforwarded) first update the factors give the whole change.
        const float whole = c.to / c.from;
        // Logarithms let one pair of bounds serve both directions: for 200 to 400 the product must
        // lie between about 1.41 and 2, for 400 to 200 between 0.5 and about 0.71.
        EXPECT_GT(std::abs(std::log(product)), 0.5f * std::abs(std::log(whole)));
        EXPECT_LT(std::abs(std::log(product)), std::abs(std::log(whole)));
        EXPECT_TRUE(doublePans.empty());  // the centre stayed put
    }
}

// The second detector marks its object for destruction while it is being attached, so no frame is
// needed before the check, and the first one stays the instance. Reading a stream twice yields the
// same object; otherwise subscribers could end up on different ones.
TEST_F(Gestures, ASecondDetectorRemovesItselfAndAStreamIsMadeOnce) {
    auto* other = engine::GameObject::Create("Second")->AddComponent<TouchDetector>();
    EXPECT_TRUE(other->GetGameObject()->DestroyPending());
    EXPECT_TRUE(app.Logs().Contains("TouchDetector is already attached"));
    EXPECT_EQ(TouchDetector::Instance(false), detector);
    EXPECT_EQ(&detector->OnTapUpdated(), &detector->OnTapUpdated());
}

// A stream comes into being when it is first read, so the tap played before that is lost and not
// replayed on subscribing. The second tap shows that the late subscription works.
TEST(TouchDetectorStreams, ATapBeforeTheFirstReadReachesNoOne) {
    engine::testing::HeadlessApp app;
    engine::ScriptedTouchSource script;
    auto* detector = engine::GameObject::Create("TouchDetector")->AddComponent<TouchDetector>();
    // The empty step gives the detector a frame to start, so the tap is not missed merely for
    // coming too early.
    script.NextFrame().Tap(1, {300, 300});
    app.StepFrames(6);
    int seen = 0;
    detector->OnTapUpdated().Subscribe([&](const TapGesture&) { ++seen; });
    app.StepFrames(3);
    EXPECT_EQ(seen, 0);
    script.Tap(1, {300, 300});
    app.StepFrames(4);
    EXPECT_EQ(seen, 1);
}

// The host holds four gestures, as many as the detector has streams. Being in the persistent scene
// is what lets the object survive a scene load.
TEST(TouchDetectorStreams, TheDetectorKeepsItsObjectAcrossSceneLoads) {
    engine::testing::HeadlessApp app;
    auto* go = engine::GameObject::Create("TouchDetector");
    go->AddComponent<TouchDetector>();
    app.StepFrames(1);
    EXPECT_NE(go->GetComponent<GestureHost>(), nullptr);  // added when missing
    EXPECT_EQ(go->GetComponent<GestureHost>()->Gestures().size(), 4u);
    EXPECT_EQ(go->GetScene(), &app.GetWorld().PersistentScene());
}

TEST(TouchUtil, ReadsTheFirstTouchAndKeepsItsLastPosition) {
    engine::testing::HeadlessApp app;
    engine::ScriptedTouchSource script;
    // The position is static and outlives a test, so it is cleared first.
    TouchUtil::TouchPosition = glm::vec3(0.0f);
    EXPECT_EQ(static_cast<int>(TouchUtil::GetTouch()), 99);
    script.Down(1, {120, 340}).NextFrame().Move(1, {130, 340}).NextFrame().Up(1, {130, 340}).NextFrame();
    // Each frame plays one step of the script, so the phases are read one by one between the
    // steps.
    app.StepFrames(1);
    EXPECT_EQ(TouchUtil::GetTouch(), TouchInfo::Began);
    EXPECT_EQ(TouchUtil::GetTouchPosition(), glm::vec3(120, 340, 0));
    app.StepFrames(1);
    EXPECT_EQ(TouchUtil::GetTouch(), TouchInfo::Moved);
    app.StepFrames(1);
    EXPECT_EQ(TouchUtil::GetTouch(), TouchInfo::Ended);
    EXPECT_EQ(TouchUtil::GetTouchPosition(), glm::vec3(130, 340, 0));
    app.StepFrames(1);
    EXPECT_EQ(TouchUtil::GetTouch(), TouchInfo::None);
    // Without a touch the getter returns zero, while the static field still holds the last
    // position.
    EXPECT_EQ(TouchUtil::GetTouchPosition(), glm::vec3(0.0f));
    EXPECT_EQ(TouchUtil::TouchPosition, glm::vec3(130, 340, 0));
}

// Feeds the recogniser by hand, without a detector. Both fingers start at the same pixel, so the
// first spread goes from 0 to 40 and has no usable ratio; the pinch begins with a multiplier of 1
// instead. From then on the ratio is that of successive distances.
TEST(ScaleGestureRecognizer, FingersStartingOnOneSpotNeverDivideByZero) {
    engine::testing::HeadlessApp app;
    ScaleGestureRecognizer pinch;
    GestureHost host;
    auto finger = [](int id, engine::TouchPhase phase, glm::vec2 p) {
        engine::Touch t;
        t.fingerId = id;
        t.phase = phase;
        t.position = p;
        return t;
    };
    pinch.Process(
        {finger(1, engine::TouchPhase::Began, {500, 500}), finger(2, engine::TouchPhase::Began, {500, 500})},
        host);
    pinch.Process(
        {finger(1, engine::TouchPhase::Moved, {480, 500}), finger(2, engine::TouchPhase::Moved, {520, 500})},
        host);
    ASSERT_EQ(pinch.State(), GestureRecognizerState::Began);
    EXPECT_FLOAT_EQ(pinch.ScaleMultiplier(), 1.0f);
    pinch.Process(
        {finger(1, engine::TouchPhase::Moved, {460, 500}), finger(2, engine::TouchPhase::Moved, {540, 500})},
        host);
    ASSERT_EQ(pinch.State(), GestureRecognizerState::Executing);
    EXPECT_FLOAT_EQ(pinch.ScaleMultiplier(), 2.0f);  // 80 over 40
}
