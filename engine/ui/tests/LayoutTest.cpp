/*
 * Checks UI layout by building small trees under a canvas, running a layout pass and comparing the
 * resulting sizes and screen rectangles with numbers worked out by hand. Rectangles are x, y,
 * width, height in screen pixels with y growing upwards, while anchored positions and size deltas
 * are in canvas units, so the canvas scale factor stands between the two. The screen size and safe
 * area are static state of Screen that the canvases read. Changes are followed by
 * Canvas::ForceUpdateCanvases, a rebuild or a stepped frame before most results are read. The
 * later tests cover templates, copies and the mapping of screen points onto rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using engine::uitest::ExpectRectNear;

namespace {

class LayoutTest : public uitest::UiTest {};

struct ScalerCase {
    int width, height;
    // Weighs the two screen ratios: 0 takes the width ratio, 1 the height ratio, and values
    // between blend them.
    float match;
    // Expected pixels per canvas unit.
    float scale;
};

TEST_F(LayoutTest, AnchorsAndPivotsFollowTheScaledReferenceResolution) {
    // The reference resolution is 1080 x 1920, so these ratios are about 1.0417 and 1.26875. At
    // match 0.5 the scale is their geometric mean, about 1.1496, and not the arithmetic mean of
    // about 1.1552. The test tolerance of 1e-4 tells the two apart.
    const float w1125 = 1125.0f / 1080.0f, h2436 = 2436.0f / 1920.0f;
    const ScalerCase cases[] = {
        {1080, 1920, 0, 1.0f},
        {1080, 1920, 1, 1.0f},
        {1125, 2436, 0, w1125},                        // a tall phone matching the width
        {1125, 2436, 1, h2436},                        // ... matching the height
        {1125, 2436, 0.5f, std::sqrt(w1125 * h2436)},  // halfway, on the log scale
        {2436, 1125, 0, 2436.0f / 1080.0f},            // landscape
        {2436, 1125, 1, 1125.0f / 1920.0f},
        {720, 1280, 0, 2.0f / 3.0f},
        {720, 1280, 1, 2.0f / 3.0f},
        {1440, 2560, 0.5f, 4.0f / 3.0f},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since the same expectations run for each row of
        // the table.
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("Canvas", 0, c.match);
        Transform* root = canvas->GetTransform();
        // Top-right corner, 20 and 30 units in.
        auto* corner = MakeRect("Corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        // Stretched, 20 units in from every edge.
        auto* inset = MakeRect("Inset", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
        // Bottom centre, pivot at its bottom edge, 50 units up.
        auto* bottom = MakeRect("Bottom", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 80});
        // Stretched across the upper half by anchors, pivot top-left.
        auto* upper = MakeRect("Upper", root, {0, 0.5f}, {1, 1}, {0, 1}, {10, -10}, {-20, -20});
        // Runs layout at once, without stepping a frame, so the rectangles below reflect the new
        // screen and canvas.
        Canvas::ForceUpdateCanvases();

        const float s = c.scale, W = static_cast<float>(c.width), H = static_cast<float>(c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
        // The canvas is measured in units, so its size is the screen divided by the scale. For
        // 1125 x 2436 at match 0 that is 1080 x 2338.56: the matched side equals the reference and
        // the other side takes up the difference.
        EXPECT_NEAR(canvas->GetRectTransform()->Size().x, W / s, 0.01f);
        EXPECT_NEAR(canvas->GetRectTransform()->Size().y, H / s, 0.01f);
        // With the pivot in the top-right corner, both the offset and the size are subtracted from
        // the screen edge. At 1080 x 1920 the scale is 1, giving x = 1080 - 20 - 200 = 860 and y =
        // 1920 - 30 - 100 = 1790.
        ExpectRectNear(corner->ScreenRect(), {W - 20 * s - 200 * s, H - 30 * s - 100 * s, 200 * s, 100 * s});
        // On stretched anchors the size delta is added to the anchored span, so -40 shortens each
        // side by 40, and the centred pivot splits that into 20 at either end.
        ExpectRectNear(inset->ScreenRect(), {20 * s, 20 * s, W - 40 * s, H - 40 * s});
        ExpectRectNear(bottom->ScreenRect(), {W / 2 - 150 * s, 50 * s, 300 * s, 80 * s});
        // The anchors span the upper half, 960 units at 1080 x 1920. A delta of -20 leaves 940,
        // and the top-left pivot 10 below the top puts the upper edge at 1910 and the lower one at
        // 970, which is H / 2 + 10.
        ExpectRectNear(upper->ScreenRect(), {10 * s, H / 2 + 10 * s, W - 20 * s, H / 2 - 20 * s});
        // Removes the canvas before the next case, so that no canvas laid out for an earlier
        // screen size is left in the scene.
        DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(LayoutTest, AnchoredElementsKeepTheirPlaceWhenTheScreenChanges) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* corner = MakeRect("Corner", canvas->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    // A stepped frame runs layout as it happens in play, with no forced update.
    app_.StepFrames(1);
    ExpectRectNear(corner->ScreenRect(), {860, 1790, 200, 100});
    // Rotated to landscape: still 20 x 30 from the top-right corner, at the new scale.
    Screen::SetSize(1920, 1080);
    app_.StepFrames(1);
    // The helper's default canvas matches the width, so the scale is 1920 / 1080, about 1.778,
    // although the height has shrunk.
    float s = 1920.0f / 1080.0f;
    // The corner lands near x 1528.9, y 848.9 and is about 355.6 x 177.8 pixels. The tolerance is
    // wider because the scale is not a round number.
    ExpectRectNear(corner->ScreenRect(), {1920 - 220 * s, 1080 - 130 * s, 200 * s, 100 * s}, 0.05f);
    // The anchored position is in canvas units, so a new screen size changes the pixels and leaves
    // this value untouched.
    EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-20, -30));
}

TEST_F(LayoutTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Centred on its pivot, the panel has its top-left corner at (-200, 150) in its own space,
    // which is where the child's anchor lies.
    auto* panel = MakeBox("Panel", canvas->GetTransform(), {0, 0}, {400, 300});
    auto* child = MakeRect("Child", panel, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50});
    Canvas::ForceUpdateCanvases();
    // The pivot (top-left) sits 10 right of and 10 below the panel's top-left corner.
    EXPECT_EQ(glm::vec2(child->LocalPosition()), glm::vec2(-190, 140));
    // A tween writes the local position; the anchored position follows and survives layout.
    child->SetLocalPosition({-150, 100, 0});
    // Written back through the anchor: -150 - (-200) = 50 and 100 - 150 = -50. No layout pass is
    // needed for this value to be current.
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(50, -50));
    // Widening the panel moves the anchor to (-300, 150), which shows which of the two positions
    // is the lasting one.
    panel->SetSizeDelta({600, 300});
    Canvas::ForceUpdateCanvases();
    // The anchored (50, -50) is kept and the local position is derived again: -300 + 50 = -250 and
    // 150 - 50 = 100.
    EXPECT_EQ(glm::vec2(child->LocalPosition()), glm::vec2(-250, 100));
}

TEST_F(LayoutTest, AReparentedElementLaysOutAgainstItsNewParent) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* small = MakeBox("Small", canvas->GetTransform(), {-200, 0}, {100, 100});
    auto* large = MakeBox("Large", canvas->GetTransform(), {200, 0}, {500, 500});
    auto* child = MakeRect("Child", small, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(child->Size(), glm::vec2(90, 90));
    child->SetParent(large, false);  // keep the local layout: fill the new parent less 10
    // Read straight after the reparenting, with no forced update between: 500 - 10 = 490.
    EXPECT_EQ(child->Size(), glm::vec2(490, 490));
    Rect lr = large->ScreenRect();
    ExpectRectNear(child->ScreenRect(), {lr.x + 5, lr.y + 5, 490, 490});
    // Keeping the world placement instead: the screen rectangle stays where it was.
    Rect before = child->ScreenRect();
    // Passing true keeps the world position, so the anchored position has to change to make up for
    // the other parent.
    child->SetParent(small, true);
    Canvas::ForceUpdateCanvases();
    // The kept placement fixes the pivot and not the size: 100 - 10 = 90 instead of 490. The pivot
    // is the centre, so the checks below compare centres and not whole rectangles.
    EXPECT_EQ(child->Size(), glm::vec2(90, 90));  // anchors keep stretching it in its parent
    EXPECT_NEAR(child->ScreenRect().Center().x, before.Center().x, 0.01f);
    EXPECT_NEAR(child->ScreenRect().Center().y, before.Center().y, 0.01f);
}

struct AspectCase {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    glm::vec2 sizeDelta;  // of the fitted element, stretched in a 1080 x 1920 parent
    // Size in canvas units after fitting, which equals pixels here because the screen has the
    // reference size.
    glm::vec2 expected;
};

TEST_F(LayoutTest, AspectRatioFitterModes) {
    using M = AspectRatioFitter::AspectMode;
    // The ratio is width over height. Width controls: 1080 - 180 = 900, and 900 / (16 / 9) =
    // 506.25. Height controls: 1920 - 320 = 1600, and 1600 x 9 / 16 = 900. Fitting takes the
    // largest size inside the parent, so 16:9 gives 1080 / (16 / 9) = 607.5 high. Enveloping takes
    // the smallest size that covers it, so a square becomes 1920.
    const AspectCase cases[] = {
        {M::WidthControlsHeight, 16.0f / 9.0f, {-180, 0}, {900, 506.25f}},
        {M::HeightControlsWidth, 9.0f / 16.0f, {0, -320}, {900, 1600}},
        {M::FitInParent, 1.0f, {0, 0}, {1080, 1080}},
        {M::EnvelopeParent, 1.0f, {0, 0}, {1920, 1920}},
        {M::FitInParent, 16.0f / 9.0f, {0, 0}, {1080, 607.5f}},
        {M::EnvelopeParent, 9.0f / 16.0f, {0, 0}, {1080, 1920}},  // exactly the parent's own ratio
    };
    Screen::SetSize(1080, 1920);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " ratio " << c.ratio);
        Canvas* canvas = MakeCanvas("Canvas");
        auto* rt =
            MakeRect("Fitted", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, c.sizeDelta);
        auto* fitter = rt->GetGameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectMode(c.mode);
        fitter->SetAspectRatio(c.ratio);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(rt->Size().x, c.expected.x, 0.01f);
        EXPECT_NEAR(rt->Size().y, c.expected.y, 0.01f);
        // Fit and envelope centre the element on the parent.
        if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent) {
            EXPECT_NEAR(rt->ScreenRect().Center().x, 540, 0.01f);
            EXPECT_NEAR(rt->ScreenRect().Center().y, 960, 0.01f);
        }
        DestroyImmediate(canvas->GetGameObject());
    }
    // A ratio that is not positive is refused.
    auto* go = GameObject::Create("Loose");
    auto* f = go->AddComponent<AspectRatioFitter>();
    // Starts from a valid value, so the refused calls below can be seen to leave it in place.
    f->SetAspectRatio(2);
    f->SetAspectRatio(0);
    f->SetAspectRatio(-1);
    // NaN fails every ordered comparison, so a test written as "ratio <= 0" would let it through;
    // it needs refusing as well.
    f->SetAspectRatio(std::nanf(""));
    EXPECT_EQ(f->AspectRatio(), 2);
}

TEST_F(LayoutTest, ContentSizeFitterSizesAVerticalListToItsChildren) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Stretched along the parent's top edge with the pivot at the top, so the width is 1080 - 80 =
    // 1000 and growth in height goes downwards. The height starts at 0 and is left to the fitter.
    auto* content = MakeRect("Content", canvas->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-80, 0});
    auto* group = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected 20 above the first row and 30 below
    // the last one show.
    group->SetPadding({10, 10, 20, 30});
    group->SetSpacing(5);
    // Axis 1 is the vertical one. Without forced expansion the rows keep their preferred heights.
    group->SetChildForceExpand(1, false);
    auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    std::vector<RectTransform*> rows;
    for (float h : {100.0f, 50.0f, 70.0f}) {
        // The 10 x 10 box is a placeholder that the group overwrites.
        auto* row = MakeBox("Row", content, {0, 0}, {10, 10});
        row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(1, h);
        rows.push_back(row);
    }
    auto* hidden = MakeBox("Hidden", content, {0, 0}, {10, 10});
    // At 500 high, this row would show clearly in the content's height if inactive children were
    // counted.
    hidden->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(1, 500);
    hidden->GetGameObject()->SetActive(false);
    auto* loose = MakeBox("Loose", content, {0, 0}, {10, 10});
    auto* le = loose->GetGameObject()->AddComponent<LayoutElement>();
    le->SetPreferredSize(1, 500);
    // Takes the element out of the group's reckoning while it stays active, so it adds no height
    // and no spacing.
    le->SetIgnoreLayout(true);

    Canvas::ForceUpdateCanvases();
    // Top padding, three rows with two gaps, bottom padding: 280 in all.
    EXPECT_FLOAT_EQ(content->Size().y, 20 + 100 + 5 + 50 + 5 + 70 + 30);
    EXPECT_FLOAT_EQ(content->Size().x, 1000);
    Rect c = content->ScreenRect();
    // Distances from the content's top edge: 20, then 20 + 100 + 5 = 125, then 125 + 50 + 5 = 180.
    // Screen y grows upwards, so each is subtracted from YMax, and the row height after it, to
    // reach the row's lower edge.
    float tops[] = {20, 125, 180};
    float heights[] = {100, 50, 70};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRectNear(rows[static_cast<size_t>(i)]->ScreenRect(),
                       {c.x + 10, c.YMax() - tops[i] - heights[i], 980, heights[i]});
    }
    EXPECT_EQ(loose->Size(), glm::vec2(10, 10));  // left alone

    // Adding a row grows the content at the next layout pass.
    auto* extra = MakeBox("Extra", content, {0, 0}, {10, 10});
    extra->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(1, 40);
    // Rebuilds from this one rectangle, without a forced update of the canvases.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_FLOAT_EQ(content->Size().y, 280 + 5 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByMinPreferredAndFlexibleSizes) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* row = MakeBox("Row", canvas->GetTransform(), {0, 0}, {600, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    // With expansion forced, the first cell would take a share of the spare width despite its
    // flexible size of 0.
    group->SetChildForceExpand(0, false);
    group->SetChildForceExpand(1, false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    // Axis 0 carries the min, preferred and flexible widths; axis 1 gets a preferred height only.
    auto add = [&](float min, float pref, float flex, float height) {
        auto* rt = MakeBox("Cell", row, {0, 0}, {10, 10});
        auto* e = rt->GetGameObject()->AddComponent<LayoutElement>();
        e->SetMinSize(0, min);
        e->SetPreferredSize(0, pref);
        e->SetFlexibleSize(0, flex);
        e->SetPreferredSize(1, height);
        return rt;
    };
    auto* a = add(50, 100, 0, 40);
    auto* b = add(50, 100, 1, 60);
    auto* c = add(50, 100, 3, 200);
    Canvas::ForceUpdateCanvases();
    // 600 - 2 x 10 spacing - 300 preferred = 280 left, shared 1 : 3 by flexibility.
    EXPECT_FLOAT_EQ(a->Size().x, 100);
    // One of four shares of 280 is 70, so 100 + 70 = 170; the third cell takes three shares, 100 +
    // 210 = 310.
    EXPECT_FLOAT_EQ(b->Size().x, 170);
    EXPECT_FLOAT_EQ(c->Size().x, 310);
    Rect r = row->ScreenRect();
    EXPECT_FLOAT_EQ(a->ScreenRect().x, r.x);
    // Positions add up widths and gaps: 100 + 10 = 110, then 110 + 170 + 10 = 290.
    EXPECT_FLOAT_EQ(b->ScreenRect().x, r.x + 110);
    EXPECT_FLOAT_EQ(c->ScreenRect().x, r.x + 290);
    // Across: preferred heights, centred; one taller than the row is clamped to it.
    EXPECT_FLOAT_EQ(a->Size().y, 40);
    EXPECT_FLOAT_EQ(a->ScreenRect().Center().y, r.Center().y);
    EXPECT_FLOAT_EQ(c->Size().y, 100);

    // Too narrow for the preferred sizes: between min and preferred, no flexible share.
    row->SetSizeDelta({270, 100});
    Canvas::ForceUpdateCanvases();
    // 250 usable: 150 of min, 150 more wanted, two thirds of it given.
    for (auto* cell : {a, b, c}) EXPECT_NEAR(cell->Size().x, 50 + 100.0f / 3, 1e-3f);
    // Three cells of about 83.33 and two gaps of 10 come to 270, so the last cell ends at the
    // row's right edge.
    EXPECT_NEAR(c->ScreenRect().XMax(), row->ScreenRect().XMax(), 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Hangs from the canvas's top-left corner with no height of its own; the fitter below supplies
    // it from the rows.
    auto* grid = MakeRect("Grid", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 0});
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 20});
    g->SetPadding({5, 5, 5, 5});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    grid->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeBox("Cell", grid, {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    // Five cells in three columns need two rows: padding 5, row 50, gap 20, row 50, padding 5, in
    // all 130.
    EXPECT_FLOAT_EQ(grid->Size().y, 5 + 50 + 20 + 50 + 5);
    Rect gr = grid->ScreenRect();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Columns step by cell plus gap, 100 + 10, and rows by 50 + 20. Cell 4 is in column 1 of
        // row 1, so it starts at 115 from the left with its top 75 below the grid's top.
        float x = gr.x + 5 + static_cast<float>(i % 3) * 110;
        float top = gr.YMax() - 5 - static_cast<float>(i / 3) * 70;
        ExpectRectNear(cells[static_cast<size_t>(i)]->ScreenRect(), {x, top - 50, 100, 50});
    }
    // From the upper-right corner the first cell is the rightmost.
    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Canvas::ForceUpdateCanvases();
    // The first cell moves to the third column, 2 x 110 after the padding. The block of columns
    // itself stays at the left: against the grid's right edge the cell would start at 295 and not
    // at 225.
    EXPECT_FLOAT_EQ(cells[0]->ScreenRect().x, gr.x + 5 + 220);
}

TEST_F(LayoutTest, SafeAreaFitterFollowsTheSafeArea) {
    Screen::SetSize(1125, 2436);
    // Measured from the bottom-left: 102 + 2202 = 2304, which leaves 132 pixels at the top. The
    // header's upper edge is expected at that 2304.
    Screen::SetSafeArea({0, 102, 1125, 2202});
    Canvas* canvas = MakeCanvas("Canvas");
    auto* safe = MakeFill("Safe", canvas->GetTransform());
    safe->GetGameObject()->AddComponent<SafeAreaFitter>();
    auto* header = MakeRect("Header", safe, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    app_.StepFrames(1);
    // The safe area is in pixels and the canvas is scaled by 1125 / 1080, so the fitter's result
    // has to survive the conversion to units and back.
    ExpectRectNear(safe->ScreenRect(), {0, 102, 1125, 2202}, 0.05f);
    // Its children are laid out inside it: the header hangs from the safe top.
    EXPECT_NEAR(header->ScreenRect().YMax(), 2304, 0.05f);

    // Landscape with side insets.
    Screen::SetSize(2436, 1125);
    // 132 + 2172 = 2304 leaves 132 on the right as well, and 63 + 1062 = 1125 reaches the top
    // edge.
    Screen::SetSafeArea({132, 63, 2172, 1062});
    app_.StepFrames(1);
    ExpectRectNear(safe->ScreenRect(), {132, 63, 2172, 1062}, 0.05f);

    // No safe area set: the whole screen.
    Screen::ResetSafeArea();
    app_.StepFrames(1);
    ExpectRectNear(safe->ScreenRect(), {0, 0, 2436, 1125}, 0.05f);
}

TEST_F(LayoutTest, ScreenKeepsTheSafeAreaOnTheScreen) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({-50, 100, 1200, 1800});
    // Clipped to the screen: x from -50 to 1150 becomes 0 to 1000, while y from 100 to 1900
    // already fits.
    ExpectRectNear(Screen::SafeArea(), {0, 100, 1000, 1800});
    Screen::SetSize(800, 1000);
    // A smaller screen clips the area again without a new SetSafeArea call: y now runs from 100 to
    // 1000, which is 900 high.
    ExpectRectNear(Screen::SafeArea(), {0, 100, 800, 900});
    Screen::SetSize(0, -5);
    // Zero and negative sizes are both raised to 1, so the screen keeps a positive extent.
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    EXPECT_EQ(Screen::CurrentResolution().width, 1);
}

TEST_F(LayoutTest, UiObjectsAreAuthoredInTemplates) {
    auto* tmpl = Resources::Load<Template>("UI/Panel");
    // The template is dereferenced below, so a failed load has to end the test here.
    ASSERT_NE(tmpl, nullptr);
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = Instantiate(*tmpl, canvas->GetTransform());
    auto* rt = dynamic_cast<RectTransform*>(panel->GetTransform());
    ASSERT_NE(rt, nullptr) << "the RectTransform takes the place of the plain transform";
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 0));
    EXPECT_EQ(rt->Pivot(), glm::vec2(0.5f, 0));
    // The anchors stretch it along the bottom edge, so -40 is relative to the parent's width and
    // 300 is a plain height.
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(-40, 300));
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, 20));
    auto* image = panel->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSprite(), nullptr);
    // The one-argument vec4 sets the same border of 10 on the four sides.
    EXPECT_EQ(image->GetSprite()->Border(), glm::vec4(10));
    EXPECT_EQ(image->GetType(), Image::Type::Sliced);
    EXPECT_EQ(image->GetColor(), Color::FromBytes(0x20, 0x40, 0x60, 0x80));
    auto* list = panel->FindByPath("List");
    ASSERT_NE(list, nullptr);
    auto* group = list->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Spacing(), 8);
    EXPECT_EQ(group->ChildAlignment(), TextAnchor::UpperCenter);
    Canvas::ForceUpdateCanvases();
    // 1080 - 40 = 1040 wide and centred, hence x = 20; the bottom pivot sits 20 up.
    ExpectRectNear(rt->ScreenRect(), {20, 20, 1040, 300});
}

TEST_F(LayoutTest, CopiesOfUiObjectsKeepTheirLayoutAndInnerReferences) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* original = MakeRect("Cell", canvas->GetTransform(), {0, 1}, {1, 1}, {0, 1}, {12, -34}, {-24, 80});
    auto* image = original->GetGameObject()->AddComponent<Image>();
    auto* button = original->GetGameObject()->AddComponent<Button>();
    // A reference from one component to another on the same object, which the copy has to redirect
    // to its own image.
    button->SetTargetGraphic(image);
    auto* label = MakeFill("Label", original)->GetGameObject()->AddComponent<Text>();
    label->SetText("複製");
    label->SetAlignment(TextAnchor::MiddleCenter);

    GameObject* copy = Instantiate(*original->GetGameObject(), canvas->GetTransform());
    auto* rt = dynamic_cast<RectTransform*>(copy->GetTransform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rt->Pivot(), glm::vec2(0, 1));
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(12, -34));
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(-24, 80));
    auto* copiedButton = copy->GetComponent<Button>();
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_EQ(copiedButton->TargetGraphic(), copy->GetComponent<Image>()) << "points into the copy";
    auto* copiedLabel = copy->GetComponentInChildren<Text>();
    ASSERT_NE(copiedLabel, nullptr);
    // The copied label must be a separate component with equal contents, and not the original
    // found again.
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->GetText(), "複製");
    EXPECT_EQ(copiedLabel->Alignment(), TextAnchor::MiddleCenter);
    Canvas::ForceUpdateCanvases();
    // Same parent, anchors and offsets, so the copy lies exactly over the original.
    ExpectRectNear(rt->ScreenRect(), original->ScreenRect());
}

TEST_F(LayoutTest, ScreenPointsMapOntoRectanglesEvenWhenTurned) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeBox("Card", canvas->GetTransform(), {0, 0}, {200, 100});
    Canvas::ForceUpdateCanvases();
    // The card's centre is at (540, 960) on the screen, and local points are measured from its
    // pivot there, giving (20, 10).
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {560, 970});
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 20, 1e-3f);
    EXPECT_NEAR(local->y, 10, 1e-3f);
    // Turned 60 degrees about its vertical axis: half as wide on screen.
    rt->SetLocalEulerAngles({0, 60, 0});
    // The cosine of 60 degrees is 0.5, so the half width of 100 covers 50 pixels: 45 is inside and
    // 55, which would hit the unturned card, is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {540 + 45, 960}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {540 + 55, 960}));
    auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, {590, 960});
    ASSERT_TRUE(world.has_value());
    EXPECT_NEAR(world->x, 590, 1e-3f);
    EXPECT_NEAR(world->y, 960, 1e-3f);
    // Pixel 50 from the centre is the turned card's edge, so in its own space the point is 50 /
    // 0.5 = 100 across.
    EXPECT_NEAR(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {590, 960})->x, 100, 1e-2f);
    // Edge-on: no point of it is under the pointer.
    rt->SetLocalEulerAngles({0, 90, 0});
    // The plane is now parallel to the line of sight, so there is no single crossing point and the
    // result is empty.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {540, 960}).has_value());
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

}  // namespace
