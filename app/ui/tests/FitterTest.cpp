/*
 * Checks the components that size UI rectangles from the parent, the screen shape or the safe
 * area. Each test builds a small tree of canvas, parent and child, attaches the component under
 * test and compares the resulting anchors, offsets or sizes with values worked out by hand. Some
 * components act as soon as they are added or activated and others in a frame step, so the
 * position of app.StepFrames is part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestFixture.h"
#include "app/ui/AspectRatioFitterController.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/FlexibleSizeFitterWithPadding.h"
#include "app/ui/LayoutController.h"
#include "app/ui/MaximumWidthPadding.h"
#include "app/ui/SafeAreaPadding.h"
#include "app/ui/SetCanvasBounds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace mirova;
using uitest::UiTest;

namespace {

class FitterTest : public UiTest {
protected:
    // A parent rectangle of a fixed size under a root canvas, and a child.
    engine::RectTransform* Parent(glm::vec2 size) {
        // Each call builds its own canvas, so table cases with different parent sizes do not share
        // a layout. A new rectangle's anchors meet in a point, which makes the size delta its
        // actual size.
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* parent = engine::GameObject::Create("Parent", canvas->GetTransform());
        auto* rect = parent->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }
    engine::GameObject* Child(engine::RectTransform* parent) {
        auto* go = engine::GameObject::Create("Child", parent);
        go->AddComponent<engine::RectTransform>();
        return go;
    }
    // Gives null if the object has only a plain transform, so a RectTransform must be added before
    // this is called.
    static engine::RectTransform* RectOf(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->GetTransform());
    }
};

TEST_F(FitterTest, MaximumWidthPaddingLimitsTheWidthToTheBaseRatio) {
    struct Case {
        glm::vec2 parent;
        float pad;
    };
    // The limit follows a base shape of 671 x 1194. A parent 1000 wide and 1194 high has 329 too
    // many, which is 0.1645 of its width on each side. The narrower parent and the one exactly at
    // the limit get no padding.
    for (const Case& c : {Case{{1000, 1194}, 0.1645f}, Case{{500, 1194}, 0.0f}, Case{{671, 1194}, 0.0f}}) {
        auto* child = Child(Parent(c.parent));
        child->AddComponent<MaximumWidthPadding>();
        app.StepFrames(1);
        auto* r = RectOf(child);
        EXPECT_NEAR(r->AnchorMin().x, c.pad, 1e-4);
        EXPECT_NEAR(r->AnchorMax().x, 1 - c.pad, 1e-4);
        EXPECT_EQ(r->AnchorMin().y, 0);
        EXPECT_EQ(r->AnchorMax().y, 1);
        EXPECT_EQ(r->SizeDelta(), glm::vec2(0, 0));
        EXPECT_EQ(r->Pivot(), glm::vec2(0.5f, 0.5f));
    }
}

TEST_F(FitterTest, CanvasFitterMatchesWidthOnNarrowScreensAndHeightOnWideOnes) {
    struct Case {
        int w, h;
        float match;
    };
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    // Starting from 0.5, which no case expects, makes sure that even the first case has to write
    // the value.
    scaler->SetMatchWidthOrHeight(0.5f);
    go->AddComponent<CanvasFitter>();
    for (const Case& c :
         {Case{1080, 1920, 0}, Case{2436, 1125, 1}, Case{1125, 2436, 0}, Case{1920, 1080, 1}}) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        app.StepFrames(1);
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
    }
    // Only a change of ratio writes: a value set by hand stays while the screen keeps its shape.
    scaler->SetMatchWidthOrHeight(0.25f);
    // 3840 x 2160 has the same 16:9 shape as the last table case, so the value set by hand must
    // survive. Reordering the table would break this step.
    engine::Screen::SetSize(3840, 2160);
    app.StepFrames(1);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.25f);
}

TEST_F(FitterTest, AspectRatioFitterControllerFillsTheParent) {
    struct Case {
        glm::vec2 parent;
        engine::AspectRatioFitter::AspectMode mode;
    };
    // The controller picks the mode that covers the parent at 9:16. At 1200 x 1600 the width leads
    // and gives a height of 2133. At 900 x 2000 the height leads and gives a width of 1125.
    for (const Case& c : {Case{{1200, 1600}, engine::AspectRatioFitter::AspectMode::WidthControlsHeight},
                          Case{{900, 2000}, engine::AspectRatioFitter::AspectMode::HeightControlsWidth}}) {
        auto* child = Child(Parent(c.parent));
        auto* fitter = child->AddComponent<engine::AspectRatioFitter>();
        child->AddComponent<AspectRatioFitterController>();
        EXPECT_EQ(fitter->GetAspectMode(), c.mode);
        EXPECT_FLOAT_EQ(fitter->AspectRatio(), 9.0f / 16.0f);
    }
}

TEST_F(FitterTest, RectSizeIsWorkedOutFromTheAnchorLayout) {
    auto* parent = Parent({1000, 800});
    auto* child = RectOf(Child(parent));
    // The size is the anchor span times the parent plus the size delta: 0.5 * 1000 + 10 = 510 and
    // 0.5 * 800 - 20 = 380. With anchors in one point the span is zero and the delta is returned
    // as it is, even when negative.
    child->SetAnchors({0.25f, 0}, {0.75f, 0.5f});
    child->SetSizeDelta({10, -20});
    EXPECT_EQ(AspectRatioFitterController::GetRectSize(*child), glm::vec2(510, 380));
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(AspectRatioFitterController::GetRectSize(*child), glm::vec2(10, -20));
}

TEST_F(FitterTest, FlexibleSizeFitterWithPaddingTakesTheParentLessThePadding) {
    auto* child = Child(Parent({1000, 800}));
    auto* f = child->AddComponent<FlexibleSizeFitterWithPadding>();
    // The values are left, right, top and bottom. The size becomes 1000 - 30 by 800 - 70, and
    // since the child hangs from the top right corner it moves in by the right and top padding,
    // -20 and -30.
    f->padding = engine::RectOffset{10, 20, 30, 40};
    app.StepFrames(1);
    auto* r = RectOf(child);
    EXPECT_EQ(r->SizeDelta(), glm::vec2(970, 730));
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(-20, -30));
    EXPECT_EQ(r->AnchorMin(), glm::vec2(1, 1));
    EXPECT_EQ(r->Pivot(), glm::vec2(1, 1));
}

TEST_F(FitterTest, SafeAreaFitters) {
    engine::Screen::SetSize(1125, 2436);
    // The area is x, y, width and height in pixels, so the upper edge lies at 102 + 2202 = 2304.
    // It is set before SafeAreaPadding is added, because the result is checked without stepping a
    // frame.
    engine::Screen::SetSafeArea({0, 102, 1125, 2202});
    auto* padded = Child(Parent({100, 100}));
    padded->AddComponent<SafeAreaPadding>();
    auto* r = RectOf(padded);
    EXPECT_NEAR(r->AnchorMin().y, 102.0f / 2436, 1e-6);
    EXPECT_NEAR(r->AnchorMax().y, 2304.0f / 2436, 1e-6);
    EXPECT_EQ(r->SizeDelta(), glm::vec2(0, 0));

    auto* holder = engine::GameObject::Create("Bounds");
    auto* bounds = holder->AddComponent<SetCanvasBounds>();
    auto* panel = RectOf(Child(Parent({100, 100})));
    bounds->panel = engine::Ref<engine::RectTransform>(panel);
    app.StepFrames(1);
    EXPECT_NEAR(panel->AnchorMax().y, 2304.0f / 2436, 1e-6);
    // A changed area must be picked up in the next frame. The right edge is now 44 + 1037 = 1081,
    // and the lower anchor has to return to 0 instead of keeping its earlier inset.
    engine::Screen::SetSafeArea({44, 0, 1037, 2436});
    app.StepFrames(1);
    EXPECT_NEAR(panel->AnchorMin().x, 44.0f / 1125, 1e-6);
    EXPECT_NEAR(panel->AnchorMax().x, 1081.0f / 1125, 1e-6);
    EXPECT_EQ(panel->AnchorMin().y, 0.0f);
}

TEST_F(FitterTest, LayoutControllerInsetsOnlyTheNotchedPhone) {
    struct Case {
        int w, h;
        bool fitBottom;
        float height;
        glm::vec2 offsetMin, offsetMax;
    };
    // With stretched anchors the minimum offset is the inset from the left and bottom, and the
    // maximum offset is the inset from the right and top, written as a negative number.
    const std::vector<Case> cases = {
        {1125, 2436, false, 0, {0, 68}, {0, -88}},
        {1125, 2436, true, 100, {0, 0}, {0, -58}},
        {2436, 1125, false, 0, {88, 42}, {-88, -42}},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        auto* child = Child(Parent({500, 500}));
        auto* r = RectOf(child);
        r->SetAnchors({0, 0}, {1, 1});
        // The child is inactive while the fields are set, because the layout is applied on
        // activation and would otherwise use the default values.
        child->SetActive(false);
        auto* lc = child->AddComponent<LayoutController>();
        lc->m_FitBottom = c.fitBottom;
        lc->m_Height = c.height;
        child->SetActive(true);
        EXPECT_TRUE(lc->IsIPhoneX());
        EXPECT_EQ(r->OffsetMin(), c.offsetMin);
        EXPECT_EQ(r->OffsetMax(), c.offsetMax);
    }
    // Turned from portrait to landscape: applied again.
    engine::Screen::SetSize(1125, 2436);
    auto* child = Child(Parent({500, 500}));
    auto* r = RectOf(child);
    r->SetAnchors({0, 0}, {1, 1});
    child->AddComponent<LayoutController>();
    engine::Screen::SetSize(2436, 1125);
    app.StepFrames(1);
    EXPECT_EQ(r->OffsetMin(), glm::vec2(88, 42));
}

TEST_F(FitterTest, LayoutControllerDoesNothingOnOtherScreens) {
    engine::Screen::SetSize(1080, 1920);
    auto* child = Child(Parent({500, 500}));
    auto* r = RectOf(child);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({-10, -10});
    auto* lc = child->AddComponent<LayoutController>();
    // The screen is also turned here, since a change of orientation is what makes the controller
    // apply its layout again on the notched phone. The size delta must stay at -10 even so.
    engine::Screen::SetSize(1920, 1080);
    app.StepFrames(2);
    EXPECT_FALSE(lc->IsIPhoneX());
    EXPECT_EQ(r->SizeDelta(), glm::vec2(-10, -10));
}

}  // namespace
