/*
 * Plays scripted touches through a headless application one frame at a time and checks what Input
 * reports after each. The application is declared before the script in each test, because the
 * script registers with the running application when constructed and has to leave it before the
 * application goes.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {
// The touch fields a test compares, gathered over several frames into one flat list.
struct Seen {
    int id;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

// Steps one frame and returns the touches an update of that frame saw.
std::vector<Touch> Frame(engine::testing::HeadlessApp& app) {
    app.StepFrames(1);
    return Input::Touches();
}
}  // namespace

TEST(InputSystem, TapIsBeganThenEndedInTheNextFrame) {
    engine::testing::HeadlessApp app;
    ScriptedTouchSource script;
    // The tap fills two steps. The third frame is empty because the update drops an ended contact
    // before it builds the list.
    script.Tap(3, {10, 20});
    auto f1 = Frame(app);
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].fingerId, 3);
    EXPECT_EQ(f1[0].phase, TouchPhase::Began);
    EXPECT_EQ(f1[0].position, glm::vec2(10, 20));
    auto f2 = Frame(app);
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame(app).empty());
    EXPECT_TRUE(script.Finished());
}

TEST(InputSystem, DownAndUpInOneFrameStillReportsBothPhases) {
    engine::testing::HeadlessApp app;
    ScriptedTouchSource script;
    // All three events arrive in one poll. The Up is held back for a frame, so its position shows
    // up only in the second frame, with a delta of 7 - 6 = 1.
    script.Down(1, {5, 5}).Move(1, {6, 5}).Up(1, {7, 5}).NextFrame();
    auto f1 = Frame(app);
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].phase, TouchPhase::Began);
    EXPECT_EQ(f1[0].startPosition, glm::vec2(5, 5));
    EXPECT_EQ(f1[0].position, glm::vec2(6, 5));  // the move joins the Began frame
    auto f2 = Frame(app);
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f2[0].position, glm::vec2(7, 5));
    EXPECT_EQ(f2[0].deltaPosition, glm::vec2(1, 0));
    EXPECT_TRUE(Frame(app).empty());
}

TEST(InputSystem, DragReportsMovesWithDeltasAndStationaryFrames) {
    engine::testing::HeadlessApp app;
    ScriptedTouchSource script;
    // Two NextFrame calls in a row leave a step without events, which is the Stationary frame
    // expected below.
    script.Down(0, {0, 0})
        .NextFrame()
        .Move(0, {10, 0})
        .NextFrame()
        .NextFrame()
        .Move(0, {10, 30})
        .NextFrame()
        .Up(0, {10, 30});
    std::vector<Seen> seen;
    // Six frames for five steps: the last one adds nothing to the list, which shows that the
    // contact is gone after Ended.
    for (int i = 0; i < 6; ++i) {
        for (auto& t : Frame(app)) seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    // Has to stop the test on a mismatch, since the loop below indexes `want` by the size of
    // `seen`.
    ASSERT_EQ(seen.size(), 5u);
    struct Want {
        TouchPhase phase;
        glm::vec2 position, delta;
    } want[] = {{TouchPhase::Began, {0, 0}, {0, 0}},
                {TouchPhase::Moved, {10, 0}, {10, 0}},
                {TouchPhase::Stationary, {10, 0}, {0, 0}},
                {TouchPhase::Moved, {10, 30}, {0, 30}},
                {TouchPhase::Ended, {10, 30}, {0, 0}}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, want[i].phase);
        EXPECT_EQ(seen[i].position, want[i].position);
        EXPECT_EQ(seen[i].delta, want[i].delta);
    }
}

TEST(InputSystem, TwoFingersAndCancel) {
    engine::testing::HeadlessApp app;
    ScriptedTouchSource script;
    // Down 20 apart, so at 90 and 110 about 100, then moves to 40 and 60 apart, then both lift:
    // four frames. Indexing the results relies on touches being sorted by finger id.
    script.Pinch(0, {100, 100}, 20, 60, 2);
    auto f1 = Frame(app);
    ASSERT_EQ(f1.size(), 2u);
    EXPECT_EQ(f1[0].position, glm::vec2(90, 100));
    EXPECT_EQ(f1[1].position, glm::vec2(110, 100));
    Frame(app);
    auto f3 = Frame(app);
    ASSERT_EQ(f3.size(), 2u);
    EXPECT_FLOAT_EQ(glm::distance(f3[0].position, f3[1].position), 60.0f);
    auto f4 = Frame(app);
    ASSERT_EQ(f4.size(), 2u);
    EXPECT_EQ(f4[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f4[1].phase, TouchPhase::Ended);

    // The pinch left an empty step open, so this Down plays in the very next frame. The Cancel
    // carries no position, and the touch must stay at its last one.
    script.Down(7, {1, 1}).NextFrame().Cancel(7).NextFrame();
    Frame(app);  // the pinch's contacts leave, 7 begins
    auto f6 = Frame(app);
    ASSERT_EQ(f6.size(), 1u);
    EXPECT_EQ(f6[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(f6[0].position, glm::vec2(1, 1));
}

TEST(InputSystem, EventsForUnknownContactsAreIgnoredAndIndexIsChecked) {
    engine::testing::HeadlessApp app;
    ScriptedTouchSource script;
    // Neither id has gone down, and only a Down creates a contact, so both events are dropped.
    script.Move(4, {1, 1}).Up(5, {1, 1}).NextFrame();
    EXPECT_TRUE(Frame(app).empty());
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST(InputSystem, SourceRemovedOnDestructionIsNotPolled) {
    engine::testing::HeadlessApp app;
    {
        ScriptedTouchSource script;
        // The leading NextFrame keeps the Down in the second step, so it is still waiting when the
        // script is destroyed after one frame.
        script.NextFrame().Down(1, {1, 1});
        Frame(app);
    }
    EXPECT_TRUE(Frame(app).empty());  // the pending Down went with its source
}
