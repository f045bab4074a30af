/*
 * Drives a scroll view by pointer drags, wheel steps, set velocities and direct positioning, then
 * checks where its content ends up. The fixture builds one view on one tall column, and the tests
 * read the column's anchored y, which runs from 0 at the top of the content to 1600 at its bottom.
 * Movement over time shows after frames are stepped on the app's clock, while the positioning
 * calls take effect at once. Tests that need exact stops at the ends switch to clamped movement
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;

namespace {

// A 400 x 400 view (centred on a 1080 x 1920 screen) on a 400 x 2000 column.
class ScrollRectTest : public uitest::UiTest {
protected:
    // The screen has the canvas's reference size, so one pixel is one unit. The content hangs from
    // the view's top edge and takes the view's width. With its pivot at the top, y = 0 lines up
    // the two tops and a larger y moves the content up, as far as 2000 - 400 = 1600.
    ScrollRectTest() {
        Screen::SetSize(1080, 1920);
        Canvas* canvas = MakeCanvas("Canvas");
        view_ = MakeBox("View", canvas->GetTransform(), {0, 0}, {400, 400});
        view_->GetGameObject()->AddComponent<Image>();
        view_->GetGameObject()->AddComponent<RectMask2D>();
        content_ = MakeRect("Content", view_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        scroll_ = view_->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        app_.StepFrames(1);
    }
    float Y() const { return content_->AnchoredPosition().y; }
    // Drags from the view's centre by `step` pixels a frame, `frames` times, then lets go.
    void Fling(float step, int frames) {
        auto& es = EventSystem::Current();
        glm::vec2 p(540, 960);
        es.PointerDown(0, p);
        es.PointerMove(0, p + glm::vec2(0, step > 0 ? 20 : -20));  // past the drag threshold
        app_.StepFrames(1);
        // Brings p level with the move already sent, so the loop goes on from the pointer's real
        // place: Fling(30, 4) ends 20 + 4 * 30 = 140 pixels from the centre.
        p.y += step > 0 ? 20 : -20;
        for (int i = 0; i < frames; ++i) {
            p.y += step;
            es.PointerMove(0, p);
            app_.StepFrames(1);
        }
        // Released where the last move ended, so letting go adds no travel of its own.
        es.PointerUp(0, p);
        app_.StepFrames(1);
    }

    RectTransform* view_;
    RectTransform* content_;
    ScrollRect* scroll_;
};

TEST_F(ScrollRectTest, ReleasedContentCarriesOnAndSlowsDown) {
    Fling(30, 4);
    float start = Y();
    // Four moves of 30 make 120. The first 20 pixels are left out of the bound because they go to
    // passing the drag threshold.
    EXPECT_GT(start, 120 - 0.01f) << "followed the finger";
    EXPECT_GT(scroll_->Velocity().y, 0);
    std::vector<float> steps;
    float last = start;
    // The cap of 600 frames is ten seconds at 60 a second, so a view that never rests fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 600 && scroll_->Velocity().y != 0; ++i) {
        app_.StepFrames(1);
        steps.push_back(Y() - last);
        last = Y();
    }
    EXPECT_EQ(scroll_->Velocity().y, 0) << "comes to rest";
    ASSERT_GT(steps.size(), 10u);
    // A step may equal the one before but not exceed it; 1e-4 allows for float rounding in the
    // differences.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-4f) << i;
    EXPECT_GT(steps.front(), 0);
    EXPECT_GT(Y(), start + 20);
    EXPECT_LE(Y(), 1600);
    float rest = Y();
    app_.StepFrames(30);
    EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, InertiaRunsOnTheFrameClock) {
    // Half a second of coasting from 1000 units a second, at two frame rates:
    // the distance is the integral of v0 * rate^t, whatever the frame length.
    const float v0 = 1000, rate = scroll_->DecelerationRate();
    // With a rate of 0.25, for example, this is 1000 * (0.5 - 1) / -1.386, about 361 units.
    const float expected = v0 * (std::pow(rate, 0.5f) - 1) / std::log(rate);
    for (double fps : {60.0, 30.0}) {
        SCOPED_TRACE(fps);
        // Starting at 100 keeps the coasting clear of both ends, which would cut the distance
        // short.
        content_->SetAnchoredPosition({0, 100});
        app_.Clock().SetStep(1.0 / fps);
        app_.StepFrames(1);  // a frame of the new length before the test starts
        scroll_->SetVelocity({0, v0});
        // 30 frames of 1/60 or 15 frames of 1/30: half a second either way.
        app_.StepFrames(static_cast<int>(fps / 2));
        EXPECT_NEAR(Y() - 100, expected, expected * 0.03f);
    }
    // With time stopped nothing moves.
    Time::SetTimeScale(0);
    float y = Y();
    scroll_->SetVelocity({0, v0});
    app_.StepFrames(10);
    EXPECT_EQ(Y(), y);
    // The time scale is set through a static call, so it is put back before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnd) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    content_->SetAnchoredPosition({0, 100});
    // About 83 units a frame at first, so the 100 units to the top are used up within a few frames
    // and the rest of the run tests the stop.
    scroll_->SetVelocity({0, -5000});  // towards the top of the content
    app_.StepFrames(60);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_EQ(scroll_->Velocity().y, 0);
    scroll_->SetVelocity({0, 50000});
    app_.StepFrames(120);
    EXPECT_NEAR(Y(), 1600, 1e-3f) << "the bottom of the content at the bottom of the view";
    // Dragging past the end is held there too.
    Fling(-100, 3);
    EXPECT_GE(Y(), 1100.0f);
    // The target is clamped within the call itself: no frame is stepped before the position is
    // read.
    scroll_->ScrollTo({0, -300});
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ElasticContentStretchesLessThanTheFingerAndSpringsBack) {
    auto& es = EventSystem::Current();
    es.PointerDown(0, {540, 960});
    // These 20 pixels only start the drag; the 200 that follow are the pull being measured.
    es.PointerMove(0, {540, 940});
    app_.StepFrames(1);
    es.PointerMove(0, {540, 740});  // pulls the top of the content 200 down
    app_.StepFrames(1);
    float stretched = Y();
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200) << "rubber band: less than the finger";
    es.PointerUp(0, {540, 740});
    app_.StepFrames(1);
    float prev = Y();
    for (int i = 0; i < 120; ++i) {
        app_.StepFrames(1);
        EXPECT_GE(Y(), prev - 1e-4f) << "no overshoot on the way back";
        // Resting at 0 from below, y must not rise above it, which together with the check before
        // it means a one-way return.
        EXPECT_LE(Y(), 1e-3f);
        prev = Y();
    }
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_EQ(scroll_->Velocity().y, 0);
}

TEST_F(ScrollRectTest, NormalizedPositionsAndScrollToTop) {
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1) << "starts at the top";
    std::vector<glm::vec2> reported;
    scroll_->OnValueChanged().Subscribe([&](const glm::vec2& p) { reported.push_back(p); });
    // Normalized positions run the other way from y: y = (1 - n) * 1600, so 0 gives 1600 and 0.25
    // gives 1200.
    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 1600);
    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Y(), 1200);
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.25f);
    scroll_->SetVelocity({0, 3000});
    scroll_->ScrollToTop();
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll_->Velocity(), glm::vec2(0)) << "scrolling to the top stops the movement";
    app_.StepFrames(5);
    EXPECT_EQ(Y(), 0);
    // One report for each of the three positioning calls. Setting a velocity and standing still
    // for five frames add none.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_FLOAT_EQ(reported[0].y, 0);
    EXPECT_FLOAT_EQ(reported[1].y, 0.25f);
    EXPECT_FLOAT_EQ(reported[2].y, 1);

    // Content shorter than the view stays at its top.
    content_->SetSizeDelta({0, 100});
    scroll_->ScrollToTop();
    app_.StepFrames(30);
    EXPECT_EQ(Y(), 0);
    EXPECT_NEAR(content_->ScreenRect().YMax(), view_->ScreenRect().YMax(), 0.01f);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndAHorizontalViewIgnoresVerticalDrags) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    auto& es = EventSystem::Current();
    es.Scroll({540, 960}, {0, -3});  // three steps down
    app_.StepFrames(1);
    EXPECT_FLOAT_EQ(Y(), 3 * scroll_->ScrollSensitivity());
    // Ten steps up undo the three down and would go past the top; clamping holds y at 0.
    es.Scroll({540, 960}, {0, 10});
    app_.StepFrames(1);
    EXPECT_EQ(Y(), 0);
    // The view covers 340 to 740 across and 760 to 1160 up, so this point lies outside it.
    es.Scroll({100, 100}, {0, -3});  // not over the view
    app_.StepFrames(1);
    EXPECT_EQ(Y(), 0);

    scroll_->SetVertical(false);
    scroll_->SetHorizontal(true);
    // An upward drag with vertical scrolling off. The content is also exactly as wide as the view,
    // so x has nowhere to go either.
    Fling(50, 3);
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(content_->AnchoredPosition().x, 0);
}

}  // namespace
