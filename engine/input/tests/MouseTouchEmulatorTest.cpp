/*
 * Calls the emulator's mouse handlers directly and compares the pointer events that come out of
 * each poll, with no window or application involved. A poll empties the queue, so it shows only
 * what was emitted since the one before. During a pinch it also counts as an idle frame, so the
 * number of polls matters.
 */
#include <gtest/gtest.h>

#include "engine/input/MouseTouchEmulator.h"

using namespace engine;
using Kind = PointerEvent::Kind;
using Button = MouseTouchEmulator::Button;

namespace {
// Poll appends to its argument, so a new vector is used each time to see one poll's events alone.
std::vector<PointerEvent> Poll(MouseTouchEmulator& m) {
    std::vector<PointerEvent> out;
    m.Poll(out);
    return out;
}
void ExpectEvent(const PointerEvent& e, int id, Kind kind, glm::vec2 pos) {
    EXPECT_EQ(e.id, id);
    EXPECT_EQ(e.kind, kind);
    // Cancel events carry a default position that has no meaning, so it is not compared.
    if (kind != Kind::Cancel) {
        EXPECT_FLOAT_EQ(e.position.x, pos.x);
        EXPECT_FLOAT_EQ(e.position.y, pos.y);
    }
}
}  // namespace

TEST(MouseTouchEmulator, LeftDragIsOneFinger) {
    MouseTouchEmulator m;
    m.OnMotion({1, 1});  // hover: no finger
    m.OnButton(Button::Left, true, {10, 10});
    m.OnMotion({20, 10});
    // The mode stays at one finger after this press, which is why the left release still ends the
    // drag.
    m.OnButton(Button::Right, true, {20, 10});  // ignored during the drag
    m.OnButton(Button::Left, false, {25, 10});
    auto e = Poll(m);
    ASSERT_EQ(e.size(), 3u);
    ExpectEvent(e[0], 0, Kind::Down, {10, 10});
    ExpectEvent(e[1], 0, Kind::Move, {20, 10});
    ExpectEvent(e[2], 0, Kind::Up, {25, 10});
    EXPECT_FALSE(m.Active());
}

TEST(MouseTouchEmulator, RightDragMovesTwoFingersTogether) {
    MouseTouchEmulator::Settings s;
    // 40 pixels apart means 20 to each side of the cursor: x 80 and 120 for a cursor at 100. Both
    // fingers take the cursor's y.
    s.twoFingerSpread = 40;
    MouseTouchEmulator m(s);
    m.OnButton(Button::Right, true, {100, 100});
    m.OnMotion({100, 150});
    m.OnButton(Button::Right, false, {100, 160});
    auto e = Poll(m);
    ASSERT_EQ(e.size(), 6u);
    ExpectEvent(e[0], 0, Kind::Down, {80, 100});
    ExpectEvent(e[1], 1, Kind::Down, {120, 100});
    ExpectEvent(e[2], 0, Kind::Move, {80, 150});
    ExpectEvent(e[3], 1, Kind::Move, {120, 150});
    ExpectEvent(e[4], 0, Kind::Up, {80, 160});
    ExpectEvent(e[5], 1, Kind::Up, {120, 160});
}

TEST(MouseTouchEmulator, ModifierWheelPinchesAndEndsOnReleaseOrIdle) {
    MouseTouchEmulator::Settings s;
    s.pinchStartDistance = 100;
    s.pinchStep = 10;
    s.pinchMinDistance = 30;
    s.pinchIdleFrames = 2;
    MouseTouchEmulator m(s);
    m.OnWheel(1, {50, 50}, false);  // a plain wheel does nothing
    EXPECT_TRUE(Poll(m).empty());

    // The first wheel event both starts and changes the pinch, so one poll returns two Downs at
    // 100 apart and two Moves at 100 + 2 * 10 = 120.
    m.OnWheel(2, {50, 50}, true);
    auto e = Poll(m);
    ASSERT_EQ(e.size(), 4u);
    ExpectEvent(e[0], 0, Kind::Down, {0, 50});
    ExpectEvent(e[1], 1, Kind::Down, {100, 50});
    ExpectEvent(e[2], 0, Kind::Move, {-10, 50});  // 120 apart after two notches
    ExpectEvent(e[3], 1, Kind::Move, {110, 50});
    // 120 - 20 * 10 would be -80, so the distance is held at 30, which is 15 to each side of x 50.
    // The new cursor position has no effect.
    m.OnWheel(-20, {70, 70}, true);  // fingers stay about the first centre, no closer than the minimum
    e = Poll(m);
    ASSERT_EQ(e.size(), 2u);
    ExpectEvent(e[0], 0, Kind::Move, {35, 50});
    ExpectEvent(e[1], 1, Kind::Move, {65, 50});
    m.OnPinchModifierReleased();
    e = Poll(m);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, Kind::Up);
    EXPECT_EQ(e[1].kind, Kind::Up);

    // Starts a second pinch with the idle count at zero. With a limit of 2, the fingers must stay
    // down for two polls and lift in the third.
    m.OnWheel(1, {50, 50}, true);
    EXPECT_EQ(Poll(m).size(), 4u);  // idle 1
    EXPECT_TRUE(Poll(m).empty());   // idle 2
    e = Poll(m);                    // idle 3 > 2: lifted
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, Kind::Up);
    EXPECT_FALSE(m.Active());
}

TEST(MouseTouchEmulator, FocusLossCancelsTheGesture) {
    MouseTouchEmulator m;
    m.OnButton(Button::Right, true, {10, 10});
    // Throws away the two Down events, so the next poll holds only the cancels.
    Poll(m);
    m.OnFocusLost();
    auto e = Poll(m);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, Kind::Cancel);
    EXPECT_EQ(e[1].kind, Kind::Cancel);
    m.OnButton(Button::Right, false, {10, 10});  // release after the cancel: nothing
    EXPECT_TRUE(Poll(m).empty());
}
