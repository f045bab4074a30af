#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::render::testing;

namespace {

class UiDrawTest : public RenderTest {
protected:
    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    // An element of `size` pixels centred at `position` from its parent's centre.
    static RectTransform* Box(const std::string& name, Transform* parent, glm::vec2 position,
                              glm::vec2 size) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static glm::ivec3 Rgb(const glm::ivec4& c) { return {c.r, c.g, c.b}; }
};

}  // namespace

TEST_F(UiDrawTest, GoldenJapaneseTextLine) {
    Start(256, 64);
    MakeCamera({0, 0, 0}, {0, 0, 0}, {1, 1, 1, 1});
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* text =
        Box("Label", canvas->GetTransform(), {0, 0}, {256, 64})->GetGameObject()->AddComponent<Text>();
    ASSERT_NE(Font::Default(), nullptr) << "no font installed (fonts-noto-cjk)";
    text->SetText("日本語のテキスト表示");
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({0.1f, 0.1f, 0.3f, 1});
    auto px = DrawFrame();
    ExpectMatchesGolden("japanese_text", width_, height_, px, 24, 40);
    // Ink lies in the middle band only, and the glyphs went into the atlas.
    int dark = 0, outside = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (PixelAt(px, x, y).r < 128) (y >= 12 && y < 52 ? dark : outside)++;
    EXPECT_GT(dark, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawTest, UnderlinedTextDrawsABarUnderItsGlyphs) {
    // Two texts in one frame, the same but for the underline: the underlined
    // one has ink in every column of its gap between the words, just below
    // the baseline, where the plain one has none.
    Start(256, 128);
    MakeCamera({0, 0, 0}, {0, 0, 0}, {1, 1, 1, 1});
    Canvas* canvas = MakeCanvas("Canvas", 0);
    ASSERT_NE(Font::Default(), nullptr) << "no font installed (fonts-noto-cjk)";
    auto label = [&](const std::string& name, glm::vec2 at, const std::string& s) {
        auto* t = Box(name, canvas->GetTransform(), at, {256, 64})->GetGameObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(24);
        t->SetAlignment(TextAnchor::MiddleLeft);
        t->SetColor({0, 0, 0, 1});
        return t;
    };
    label("Plain", {0, 32}, "ab        cd");
    label("Underlined", {0, -32}, "<u>ab        cd</u>");
    auto px = DrawFrame();
    // Columns of the gap: between the first and second words, in both halves.
    auto inkColumnsInGap = [&](int y0, int y1) {
        int columns = 0;
        for (int x = 32; x < 48; ++x) {
            bool ink = false;
            for (int y = y0; y < y1; ++y) ink = ink || PixelAt(px, x, y).r < 160;
            columns += ink;
        }
        return columns;
    };
    // Rows from the top: the plain text is in the upper half, the underlined one in the lower.
    EXPECT_EQ(inkColumnsInGap(0, 64), 0);
    EXPECT_EQ(inkColumnsInGap(64, 128), 16);
}

TEST_F(UiDrawTest, GoldenNineSlicedSpriteKeepsItsBorders) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
    // 12 x 12: a 4-pixel yellow frame with red corners around a blue centre.
    auto* tex = static_cast<Texture*>(World::Current().AdoptAsset(std::make_unique<Texture>(12, 12)));
    tex->SetFilterMode(Texture::FilterMode::Point);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            std::array<std::uint8_t, 4> c = edgeX && edgeY   ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                            : edgeX || edgeY ? std::array<std::uint8_t, 4>{255, 255, 0, 255}
                                                             : std::array<std::uint8_t, 4>{0, 0, 255, 255};
            tex->SetPixel(x, y, c);
        }
    }
    Sprite* sprite = Sprite::Create(tex, Rect{0, 0, 12, 12}, {0.5f, 0.5f}, 100.0f, glm::vec4(4));
    ASSERT_NE(sprite, nullptr);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* image =
        Box("Panel", canvas->GetTransform(), {0, 0}, {100, 60})->GetGameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    auto px = DrawFrame();
    ExpectMatchesGolden("nine_slice", width_, height_, px);
    // The panel spans x 14..114 and y 34..94 (from the top); corners stay 4 pixels.
    EXPECT_EQ(Rgb(PixelAt(px, 15, 35)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Rgb(PixelAt(px, 17, 37)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Rgb(PixelAt(px, 19, 39)), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Rgb(PixelAt(px, 60, 35)), glm::ivec3(255, 255, 0));  // stretched top edge
    EXPECT_EQ(Rgb(PixelAt(px, 60, 64)), glm::ivec3(0, 0, 255));    // stretched centre
    EXPECT_EQ(Rgb(PixelAt(px, 112, 92)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Rgb(PixelAt(px, 10, 64)), glm::ivec3(0, 0, 0));  // outside
}

TEST_F(UiDrawTest, CanvasesDrawOverTheSceneInSortOrder) {
    MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 1, 1});
    // Made first but sorted above the other.
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", 5);
    auto* green = Box("Green", top->GetTransform(), {0, 0}, {40, 40})->GetGameObject()->AddComponent<Image>();
    green->SetColor({0, 1, 0, 1});
    auto* red = Box("Red", bottom->GetTransform(), {10, 0}, {40, 40})->GetGameObject()->AddComponent<Image>();
    red->SetColor({1, 0, 0, 0.5f});
    auto px = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, 64, 64)), glm::ivec3(0, 255, 0));  // both: the top canvas wins
    auto half = Rgb(PixelAt(px, 90, 64));                        // red only, half over the blue scene
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
    EXPECT_EQ(Rgb(PixelAt(px, 5, 5)), glm::ivec3(0, 0, 255));  // no UI: the camera's picture
    EXPECT_EQ(Renderer().LastFrameStats().canvases, 2);

    bottom->SetSortingOrder(20);
    px = DrawFrame();
    auto over = Rgb(PixelAt(px, 64, 64));  // red at half over green
    EXPECT_NEAR(over.r, 128, 2);
    EXPECT_NEAR(over.g, 127, 2);
    // Captures can leave the UI out.
    Renderer().SetDrawUi(false);
    px = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, 64, 64)), glm::ivec3(0, 0, 255));
}
