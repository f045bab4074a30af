/*
 * Checks the draw lists that UiDrawList::Build makes from small scenes: order and colours, sliced
 * and aspect-fitted images, glyph runs, underlines and clipping. Each test sets up a canvas, adds
 * elements centred on it by offset and size, builds the lists and compares them with screen pixels
 * worked out by hand. The fixture's screen gives a canvas scale of 1; tests that need a scale of 2
 * double the screen size before they make their canvas.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using engine::uitest::ExpectRectNear;

namespace {

class DrawListTest : public uitest::UiTest {
protected:
    // At this size one canvas unit is one pixel and the canvas centre is (540, 960), which the
    // expected rectangles below build on.
    DrawListTest() { Screen::SetSize(1080, 1920); }
    Image* MakeImage(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, Color c) {
        auto* img = MakeBox(name, parent, pos, size)->GetGameObject()->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // Takes the lower-left and upper-right corners, so it describes only quads that are not
    // rotated.
    static Rect QuadRect(const UiQuad& q) { return Rect::MinMax(q.corners[0], q.corners[2]); }
};

TEST_F(DrawListTest, CanvasesAndGraphicsComeInDrawingOrderWithFinalColours) {
    // The canvas with the higher sorting order is made first, so the expected order can't come
    // from the order of creation.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    auto* back = MakeImage("Back", bottom->GetTransform(), {0, 0}, {400, 400}, {1, 0, 0, 1});
    auto* group = MakeFill("Group", back->GetTransform());
    // The group sits on a child of Back, so it fades what is below that child and leaves Back
    // itself opaque.
    group->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* faded = MakeImage("Faded", group, {0, 0}, {100, 100}, {0, 1, 0, 0.5f});
    // Neither this clear image nor the inactive one after it may appear in the list, which is why
    // the bottom canvas has just two drawables.
    MakeImage("Invisible", bottom->GetTransform(), {0, 0}, {100, 100}, Color::Clear());
    MakeImage("Inactive", bottom->GetTransform(), {0, 0}, {100, 100}, Color::White())
        ->GetGameObject()
        ->SetActive(false);
    auto* front = MakeImage("Front", top->GetTransform(), {100, 0}, {50, 50}, Color::White());

    auto lists = UiDrawList::Build();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].canvas.Get(), bottom);
    EXPECT_EQ(lists[1].canvas.Get(), top);
    ASSERT_EQ(lists[0].drawables.size(), 2u);
    EXPECT_EQ(lists[0].drawables[0].graphic.Get(), back);
    EXPECT_EQ(lists[0].drawables[1].graphic.Get(), faded);
    // The image's own alpha of 0.5 times the group's 0.5 gives 0.25; red, green and blue are
    // unchanged.
    EXPECT_EQ(lists[0].drawables[1].color, (Color{0, 1, 0, 0.25f}));
    // 400 x 400 around the centre: 540 - 200 = 340 and 960 - 200 = 760.
    ExpectRectNear(lists[0].drawables[0].screenRect, {340, 760, 400, 400});
    ASSERT_EQ(lists[1].drawables.size(), 1u);
    EXPECT_EQ(lists[1].drawables[0].graphic.Get(), front);
    // A plain image: one quad over its rectangle, the whole (absent) texture.
    ASSERT_EQ(lists[1].drawables[0].quads.size(), 1u);
    EXPECT_FALSE(lists[1].drawables[0].texture);
    // The offset of 100 moves the centre to (640, 960), and half of 50 off each side gives (615,
    // 935).
    ExpectRectNear(QuadRect(lists[1].drawables[0].quads[0]), {615, 935, 50, 50});
    EXPECT_EQ(lists[1].drawables[0].quads[0].uv, (Rect{0, 0, 1, 1}));
}

TEST_F(DrawListTest, SlicedSpritesKeepTheirBorders) {
    Screen::SetSize(2160, 3840);  // canvas scale 2
    Canvas* canvas = MakeCanvas("Canvas");
    auto* sprite = Resources::Load<Sprite>("UI/Button");  // 30 x 30, borders of 10
    ASSERT_NE(sprite, nullptr);
    auto* img = MakeImage("Panel", canvas->GetTransform(), {0, 0}, {100, 60}, Color::White());
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    auto list = UiDrawList::Build();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].drawables.size(), 1u);
    const auto& d = list[0].drawables[0];
    EXPECT_EQ(d.texture.Get(), sprite->GetTexture());
    EXPECT_EQ(d.sprite.Get(), sprite);
    ASSERT_EQ(d.quads.size(), 9u);
    // On screen: 200 x 120 with corners of 20 pixels.
    Rect r = d.screenRect;
    // The centre is now (1080, 1920), so the lower-left corner is (1080 - 100, 1920 - 60).
    ExpectRectNear(r, {980, 1860, 200, 120});
    // Quads run from the lower-left to the upper-right, with the middle one at index 4. Borders of
    // 10 units become 20 pixels, which leaves 200 - 40 = 160 by 120 - 40 = 80 for the middle.
    ExpectRectNear(QuadRect(d.quads[0]), {r.x, r.y, 20, 20});                      // lower-left
    ExpectRectNear(QuadRect(d.quads[4]), {r.x + 20, r.y + 20, 160, 80});           // middle
    ExpectRectNear(QuadRect(d.quads[8]), {r.XMax() - 20, r.YMax() - 20, 20, 20});  // upper-right
    // In the texture a border is 10 of 30 pixels, one third, whatever the scale on screen.
    ExpectRectNear(d.quads[0].uv, {0, 0, 1.0f / 3, 1.0f / 3}, 1e-5f);
    ExpectRectNear(d.quads[4].uv, {1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3}, 1e-5f);

    img->SetFillCenter(false);
    // Without the centre, the eight border quads remain.
    EXPECT_EQ(UiDrawList::Build()[0].drawables[0].quads.size(), 8u);
    // Simple drawing of the same sprite: one quad.
    img->SetType(Image::Type::Simple);
    EXPECT_EQ(UiDrawList::Build()[0].drawables[0].quads.size(), 1u);
}

TEST_F(DrawListTest, PreserveAspectFitsThePictureInItsRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* img = MakeImage("Picture", canvas->GetTransform(), {0, 0}, {100, 100}, Color::White());
    img->SetSprite(Resources::Load<Sprite>("UI/Half"));  // 16 x 8
    img->SetPreserveAspect(true);
    auto d = UiDrawList::Build()[0].drawables[0];
    ASSERT_EQ(d.quads.size(), 1u);
    // The picture is twice as wide as it is high, so the full width of 100 allows a height of 50.
    // It stays centred: 540 - 50 = 490 and 960 - 25 = 935.
    ExpectRectNear(QuadRect(d.quads[0]), {490, 935, 100, 50});
    img->SetNativeSize();
    // The native size is the sprite's own 16 x 8, no longer the 100 x 100 box.
    EXPECT_EQ(img->GetRectTransform()->Size(), glm::vec2(16, 8));
}

TEST_F(DrawListTest, TextGivesGlyphRunsOnScreen) {
    Screen::SetSize(2160, 3840);  // canvas scale 2
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeBox("Label", canvas->GetTransform(), {0, 0}, {400, 100});
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetColor(Color::Black());
    // The tags are not drawn; the colour change splits the text into two runs of one glyph each.
    // The second run falls back to the colour set on the component.
    text->SetText("<color=#FF0000>赤</color>青");
    auto lists = UiDrawList::Build();
    ASSERT_EQ(lists[0].drawables.size(), 1u);
    const auto& d = lists[0].drawables[0];
    EXPECT_EQ(d.kind, UiDrawable::Kind::Text);
    ASSERT_EQ(d.glyphRuns.size(), 2u);
    EXPECT_EQ(d.glyphRuns[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(d.glyphRuns[1].color, Color::Black());
    EXPECT_EQ(d.glyphRuns[0].font.Get(), Font::Default());
    // A font size of 30 units at a canvas scale of 2.
    EXPECT_FLOAT_EQ(d.glyphRuns[0].pixelSize, 60);
    ASSERT_EQ(d.glyphRuns[0].glyphs.size(), 1u);
    ASSERT_EQ(d.glyphRuns[1].glyphs.size(), 1u);
    Rect box = rt->ScreenRect();
    glm::vec2 first = d.glyphRuns[0].glyphs[0].position, second = d.glyphRuns[1].glyphs[0].position;
    EXPECT_NEAR(first.x, box.x, 0.01f);
    // The text starts at the top left of its box, so the first baseline lies one ascent below the
    // upper edge. The ascent is in canvas units and is doubled for the screen.
    EXPECT_NEAR(first.y, box.YMax() - Font::Default()->Ascent(30) * 2, 0.01f);
    EXPECT_NEAR(second.x - first.x, 60, 0.5f) << "one em on, at screen scale";
    EXPECT_NE(d.glyphRuns[0].glyphs[0].glyphIndex, 0u) << "the font has the character";
}

TEST_F(DrawListTest, UnderlinesLieUnderTheirGlyphsOnePerLine) {
    Canvas* canvas = MakeCanvas("Canvas");
    // At a font size of 40, three characters take 120 of the 130 units and a fourth would need
    // 160, so the line breaks after the third.
    auto* rt = MakeBox("Label", canvas->GetTransform(), {0, 0}, {130, 400});
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    // Six characters of one em in a box three ems wide: two lines, the
    // underlined run crossing the break.
    text->SetText("あ<u>いうえお</u>か");
    auto lists = UiDrawList::Build();
    ASSERT_EQ(lists[0].drawables.size(), 1u);
    const auto& runs = lists[0].drawables[0].glyphRuns;
    // Runs are split by style, not by line: the underlined one keeps its four glyphs together, two
    // at the end of the first line and two at the start of the second.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].underlines.empty());
    EXPECT_TRUE(runs[2].underlines.empty());
    const auto& run = runs[1];
    ASSERT_EQ(run.glyphs.size(), 4u);
    ASSERT_EQ(run.underlines.size(), 2u) << "one bar for each line the run is on";
    for (const auto& bar : run.underlines) {
        // Taking the minimum and maximum of opposite corners gives a proper rectangle whichever
        // way round the bar's corners are listed.
        Rect r = Rect::MinMax(glm::min(bar[0], bar[2]), glm::max(bar[0], bar[2]));
        // The bar's line: the glyphs whose baseline lies just above it.
        float left = 1e9f, right = -1e9f;
        bool found = false;
        for (const auto& g : run.glyphs) {
            // Skips glyphs whose baseline is not above the bar's top edge, or is more than 20
            // pixels above it. That keeps out the glyphs of the other line.
            if (g.position.y <= r.YMax() || g.position.y > r.YMax() + 20) continue;
            found = true;
            left = std::min(left, g.position.x);
            right = std::max(right, g.position.x);
        }
        ASSERT_TRUE(found) << "a bar just below a baseline";
        EXPECT_NEAR(r.x, left, 0.5f);
        // Positions are pen starts, so a bar that covers the last glyph has to end to the right of
        // its position.
        EXPECT_GT(r.XMax(), right) << "the bar reaches past the last glyph's pen";
        EXPECT_GE(r.height, 1.0f);
    }
}

TEST_F(DrawListTest, MasksClipWhatIsBelowThem) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* mask = MakeBox("Mask", canvas->GetTransform(), {0, 0}, {200, 200});
    mask->GetGameObject()->AddComponent<RectMask2D>();
    // The mask spans x from 440 to 640 and this image from 590 to 690, so it is cut but still
    // visible. The next one starts at 890, wholly outside, and is left out.
    auto* partly = MakeImage("Partly", mask, {100, 0}, {100, 100}, Color::White());
    MakeImage("Outside", mask, {400, 0}, {100, 100}, Color::White());
    auto list = UiDrawList::Build()[0];
    ASSERT_EQ(list.drawables.size(), 1u);
    EXPECT_EQ(list.drawables[0].graphic.Get(), partly);
    ASSERT_TRUE(list.drawables[0].clipRect.has_value());
    // The clip is the mask's whole rectangle, not its overlap with the image.
    ExpectRectNear(*list.drawables[0].clipRect, mask->ScreenRect());
}

}  // namespace
