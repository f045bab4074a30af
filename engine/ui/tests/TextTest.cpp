/*
 * Checks how strings become laid-out lines, glyph runs and link rectangles, and how markup is
 * split into styled spans. The layout tests share a fixture with the default font and a canvas,
 * and take their expected numbers from the font's own line height and from full-width characters
 * being as wide as the font size. They change a Text through its setters and read the layout
 * straight back, mostly without stepping a frame. The markup tests call the parser alone and need
 * neither font nor app.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;

namespace {

class TextTest : public uitest::UiTest {
protected:
    // The font check sits here and not in a constructor because ASSERT macros need a function
    // returning void. A fatal failure in SetUp also makes gtest skip the test body, so the tests
    // can use font_ without checking it.
    void SetUp() override {
        font_ = Font::Default();
        ASSERT_NE(font_, nullptr) << "no font: install fonts-noto-cjk (scripts/setup)";
        canvas_ = MakeCanvas("Canvas");
    }
    // At the default size of 40 a full-width character takes 40 units, which is the measure behind
    // most widths in these tests.
    Text* MakeText(const std::string& s, glm::vec2 size, float fontSize = 40) {
        auto* rt = MakeBox("Text", canvas_->GetTransform(), {0, 0}, size);
        auto* t = rt->GetGameObject()->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
    // The text of each laid-out line.
    static std::vector<std::string> Lines(const TextLayout& l) {
        std::vector<std::string> out;
        // begin and end are byte offsets into the layout's own text, with end one past the last
        // byte, so Japanese characters count as several.
        for (auto& line : l.lines) out.push_back(l.text.substr(line.begin, line.end - line.begin));
        return out;
    }

    Font* font_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// The widths and break positions expected elsewhere in these tests depend on this font, so a
// different default shows up here by name.
TEST_F(TextTest, TheDefaultFontIsNotoSansCjkJp) {
    EXPECT_EQ(font_->FamilyName(), "Noto Sans CJK JP");
    EXPECT_TRUE(font_->HasGlyph(U'猫'));
    EXPECT_TRUE(font_->HasGlyph(U'A'));
    ASSERT_NE(font_->BoldVariant(), nullptr);
    EXPECT_TRUE(font_->BoldVariant()->IsBold());
    EXPECT_GT(font_->LineHeight(40), font_->Ascent(40));
}

TEST_F(TextTest, PreferredHeightGrowsLineByLineForAJapaneseParagraph) {
    const float L = font_->LineHeight(40);
    Text* text = MakeText("", {500, 100});
    EXPECT_EQ(text->PreferredHeight(), 0) << "an empty string has no lines";
    EXPECT_EQ(text->PreferredWidth(), 0);
    EXPECT_TRUE(text->Layout().lines.empty());

    const std::string first = "吾輩は猫である。";  // 8 full-width characters: 320 of 500
    const std::string second = "名前はまだ無い。";
    // 54 characters: at 12 to a 500-wide line it takes 5 lines.
    const std::string longLine =
        "どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶して"
        "いる。";
    // Each step extends the one before, which is why the height must grow strictly from step to
    // step. The last has 2 short lines plus the 5 of the long one, making 7.
    struct Step {
        std::string text;
        size_t lines;
    } steps[] = {
        {first, 1},
        {first + "\n" + second, 2},
        {first + "\n" + second + "\n", 3},  // a final line break opens an empty line
        {first + "\n" + second + "\n" + longLine, 7},
    };
    float previous = 0;
    for (auto& step : steps) {
        SCOPED_TRACE(step.text);
        text->SetText(step.text);
        // The height of 100000 leaves room for any number of lines, so the count is not cut by the
        // box, which is only 100 high.
        const TextLayout& layout = TextGenerator::Generate(step.text, text->Settings({500, 100000}));
        ASSERT_EQ(layout.lines.size(), step.lines);
        // The preferred height counts the lines the text needs at the box's width, not those its
        // height has room for.
        EXPECT_NEAR(text->PreferredHeight(), L * static_cast<float>(step.lines), 0.01f);
        EXPECT_GT(text->PreferredHeight(), previous);
        previous = text->PreferredHeight();
        for (auto& line : layout.lines) EXPECT_LE(line.width, 500.0f + 1e-3f);
    }
    // The long line is broken between characters, never before a closing mark.
    auto lines = Lines(TextGenerator::Generate(steps[3].text, text->Settings({500, 100000})));
    for (size_t i = 3; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].rfind("。", 0), 0u) << "line " << i << " starts with a full stop: " << lines[i];
        EXPECT_NE(lines[i].rfind("ー", 0), 0u)
            << "line " << i << " starts with a long-vowel mark: " << lines[i];
    }
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
    std::string joined;
    // Wrapping must neither drop nor insert anything: the pieces put end to end give back the
    // original bytes.
    for (size_t i = 2; i < lines.size(); ++i) joined += lines[i];
    EXPECT_EQ(joined, longLine);
    // Unwrapped, the widest line is the long one.
    EXPECT_GT(text->PreferredWidth(), 4 * 500);
    EXPECT_LE(text->PreferredWidth(), 54 * 40 + 0.5f);
    // Measured with a box of zero size, the width comes out the same, so the unwrapped width does
    // not depend on the box.
    EXPECT_FLOAT_EQ(text->PreferredWidth(), TextGenerator::PreferredWidth(longLine, text->Settings({0, 0})));
}

TEST_F(TextTest, LatinTextBreaksAtSpacesAndLongWordsAnywhere) {
    Text* text = MakeText("", {300, 1000}, 30);
    const std::string s = "The quick brown fox jumps over the lazy dog";
    text->SetText(s);
    auto lines = Lines(text->Layout());
    ASSERT_GT(lines.size(), 1u);
    std::string rebuilt;
    for (auto& l : lines) {
        // The space at a break stays at the end of the line above, so no line opens with one.
        EXPECT_NE(l.front(), ' ');
        rebuilt += l;
        // Every line ends at the end of a word of the original text.
        size_t at = rebuilt.size();
        // The joined length so far is also the offset of the break in s. Testing for the end of
        // the string comes first; otherwise the break must have a space on one side of it.
        EXPECT_TRUE(at == s.size() || s[at - 1] == ' ' || s[at] == ' ') << l;
    }
    EXPECT_EQ(rebuilt, s);
    for (auto& line : text->Layout().lines) EXPECT_LE(line.width, 300.0f + 1e-3f);

    // A word longer than the line is cut where the line is full.
    text->SetText("Supercalifragilisticexpialidocious");
    auto cut = Lines(text->Layout());
    ASSERT_GT(cut.size(), 1u);
    std::string word;
    for (auto& l : cut) word += l;
    // The pieces join to exactly the original word, so no hyphen is added at a cut.
    EXPECT_EQ(word, "Supercalifragilisticexpialidocious");
    for (auto& line : text->Layout().lines) EXPECT_LE(line.width, 300.0f + 1e-3f);
}

TEST_F(TextTest, LinkIsHitAtItsPointAndMissedBesideIt) {
    Text* text = MakeText("利用規約に<link=\"terms\">同意する</link>場合は次へ", {1000, 200});
    text->GetRectTransform()->SetAnchoredPosition({0, 0});
    app_.StepFrames(1);
    auto rects = text->GetLinkScreenRects("terms");
    ASSERT_EQ(rects.size(), 1u);
    Rect r = rects[0];
    // Five characters before it, four in it, 40 units each (the canvas is unscaled).
    Rect box = text->GetRectTransform()->ScreenRect();
    EXPECT_NEAR(r.x, box.x + 5 * 40, 0.5f);
    EXPECT_NEAR(r.width, 4 * 40, 0.5f);
    EXPECT_NEAR(r.YMax(), box.YMax(), 0.01f);

    EXPECT_EQ(text->GetLinkAt(r.Center()), "terms");
    // A point just inside the corner counts as well: the whole rectangle is the target, not the
    // ink of the characters.
    EXPECT_EQ(text->GetLinkAt({r.x + 2, r.y + 2}), "terms");
    // 20 units is half a character, so the point falls on the neighbouring text and not on empty
    // space.
    EXPECT_FALSE(text->GetLinkAt({r.x - 20, r.Center().y}).has_value()) << "the text before the link";
    EXPECT_FALSE(text->GetLinkAt({r.XMax() + 20, r.Center().y}).has_value()) << "the text after the link";
    EXPECT_FALSE(text->GetLinkAt({r.Center().x, r.y - 20}).has_value()) << "below the line";
    EXPECT_FALSE(text->GetLinkAt({r.Center().x, r.YMax() + 5}).has_value()) << "above the text";
    EXPECT_TRUE(text->GetLinkScreenRects("other").empty());

    // A link broken over two lines has a rectangle on each and is hit on both.
    text->GetRectTransform()->SetSizeDelta({300, 400});
    text->SetText("ああああああ<link=\"x\">いいいいいい</link>");
    auto parts = text->GetLinkScreenRects("x");
    // A width of 300 holds seven characters of 40. The six plain ones leave room for one linked
    // character on the first line, and the other five go to the second.
    ASSERT_EQ(parts.size(), 2u);
    // Screen y grows upwards, so the rectangle of the first line has the larger y.
    EXPECT_GT(parts[0].y, parts[1].y);
    EXPECT_EQ(text->GetLinkAt(parts[0].Center()), "x");
    EXPECT_EQ(text->GetLinkAt(parts[1].Center()), "x");
}

TEST_F(TextTest, SizeTagsMakeTheirLineTaller) {
    Text* text = MakeText("小さい\n<size=80>大きい</size>\n<size=50%>半分</size>", {1000, 1000}, 40);
    const auto& l = text->Layout();
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_NEAR(l.lines[0].height, font_->LineHeight(40), 0.01f);
    EXPECT_NEAR(l.lines[1].height, font_->LineHeight(80), 0.01f);
    // 50% is taken of the base size: 40 gives 20. The line comes out lower than a normal one, so
    // the base size sets no minimum height.
    EXPECT_NEAR(l.lines[2].height, font_->LineHeight(20), 0.01f);
    EXPECT_NEAR(l.lines[1].width, 3 * 80, 0.5f);
    EXPECT_NEAR(text->PreferredHeight(),
                font_->LineHeight(40) + font_->LineHeight(80) + font_->LineHeight(20), 0.01f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float x;    // left of the line
        float top;  // top of the first line
    };
    // The line is 120 wide in a box of 400, so it starts at 0 on the left, 140 in the centre and
    // 280 on the right. Heights are measured up from the bottom of the box: a line at the top has
    // its top at 300, and one at the bottom has it at h.
    const float W = 400, H = 300, w = 3 * 40, h = font_->LineHeight(40);
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, H},
        {TextAnchor::UpperCenter, (W - w) / 2, H},
        {TextAnchor::MiddleCenter, (W - w) / 2, H - (H - h) / 2},
        {TextAnchor::LowerRight, W - w, h},
    };
    Text* text = MakeText("中央寄", {W, H});
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->SetAlignment(c.anchor);
        const auto& l = text->Layout();
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].x, c.x, 0.5f);
        EXPECT_NEAR(l.lines[0].top, c.top, 0.01f);
        ASSERT_FALSE(l.runs.empty());
        // Glyph positions use the same origin as the line's x, so the first glyph moves with the
        // alignment too.
        EXPECT_NEAR(l.runs[0].glyphs[0].position.x, c.x, 0.5f);
    }
}

TEST_F(TextTest, TruncateDropsLinesBelowTheBox) {
    const float h = font_->LineHeight(40);
    Text* text = MakeText("一\n二\n三\n四", {400, h * 2.5f});
    // The box holds two and a half lines. The third would fit only in part, so it is dropped
    // whole, and the fourth with it.
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text->Layout().lines.size(), 4u);
    EXPECT_NEAR(text->PreferredHeight(), 4 * h, 0.01f);
}

TEST_F(TextTest, ContentSizeFitterGivesATextItsPreferredHeight) {
    Text* text = MakeText("", {500, 10});
    text->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("一行目\n二行目\n三行目");
    // The fitter's result is read after a forced canvas update, which stands in for stepping a
    // frame. Only the vertical fit was set, so the width stays at 500.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(text->GetRectTransform()->Size().y, 3 * font_->LineHeight(40), 0.01f);
    EXPECT_EQ(text->GetRectTransform()->Size().x, 500);
    text->SetText("");
    Canvas::ForceUpdateCanvases();
    // Text without lines has a preferred height of 0, and the fitter shrinks the box to that
    // instead of keeping the last height.
    EXPECT_EQ(text->GetRectTransform()->Size().y, 0);
}

TEST_F(TextTest, BoldUsesTheBoldFace) {
    Text* text = MakeText("普通<b>太字</b>", {1000, 200});
    const auto& runs = text->Layout().runs;
    // A change of font starts a new run, so the plain and bold parts are separate even on one
    // line.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, font_);
    EXPECT_EQ(runs[1].font, font_->BoldVariant());
    // The font has a real bold face, so the weight is not imitated on the regular one.
    EXPECT_FALSE(runs[1].syntheticBold);
}

// A source string with the text expected once the accepted tags are taken out, and the number of
// spans that text is split into.
struct RichCase {
    std::string source;
    std::string text;
    size_t spans;
};

TEST(RichTextTest, TagsAreReadOrLeftAsText) {
    RichText::Style base;
    const RichCase cases[] = {
        {"plain", "plain", 1},
        {"a<b>b</b>c", "abc", 3},
        {"a<u>b</u>c", "abc", 3},
        {"<u=1>x</u>", "<u=1>x</u>", 1},  // takes no value
        {"<color=#FF000080>red</color>", "red", 1},
        {"<color=red>red</color>", "red", 1},
        {"<size=20>x</size>y", "xy", 2},
        {"<link=\"id\">x</link>", "x", 1},
        {"<link=id>x</link>", "x", 1},
        {"a < b", "a < b", 1},  // not a tag
        {"<unknown>x</unknown>", "<unknown>x</unknown>", 1},
        {"<size=abc>x</size>", "<size=abc>x</size>", 1},  // unreadable value
        {"<color=#GGGGGG>x", "<color=#GGGGGG>x", 1},
        {"<b>x</i>", "x</i>", 1},         // closes nothing that is open
        {"<b>open", "open", 1},           // left open: runs to the end
        {"<b><i>x</b></i>", "x</b>", 1},  // crossed: the outer close is text
        {"", "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto p = RichText::Parse(c.source, base);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.spans.size(), c.spans);
        // Spans must follow one another without gap or overlap and cover the whole text:
        // \"a<b>b</b>c\" gives 0-1, 1-2 and 2-3. For an empty text there are none, and at stays 0.
        size_t at = 0;
        for (auto& s : p.spans) {
            EXPECT_EQ(s.begin, at);
            at = s.end;
        }
        EXPECT_EQ(at, p.text.size());
    }
    auto p = RichText::Parse(
        "<color=#FF000080>r</color><size=2000>big</size><link='a'>1</link><link=b>2</link>", base);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(p.spans[0].style.color, Color::FromBytes(255, 0, 0, 128));
    // A size above the limit is brought down to it; the tag is still accepted.
    EXPECT_EQ(p.spans[1].style.size, RichText::kMaxSize);
    // Link names may stand in single quotes, in double quotes or bare. A span holds an index into
    // this list, numbered in the order the links appear.
    ASSERT_EQ(p.links, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.spans[2].style.link, 0);
    EXPECT_EQ(p.spans[3].style.link, 1);
    auto u = RichText::Parse("<u><link=a>x</link></u>y", base);
    // The underline and the link cover the same character, so one span carries both styles. The
    // second span is the plain y.
    ASSERT_EQ(u.spans.size(), 2u);
    EXPECT_TRUE(u.spans[0].style.underline);
    EXPECT_EQ(u.spans[0].style.link, 0);
    EXPECT_FALSE(u.spans[1].style.underline);
}

TEST_F(TextTest, InvalidUtf8DoesNotBreakLayout) {
    // The literal is split because a hex escape takes in as many hex digits as follow it, and the
    // letter c would be read as part of \\xfe. The final two bytes begin a three-byte character
    // whose last byte is absent.
    Text* text = MakeText(std::string("ab\xff\xfe"
                                      "c\xe3\x81"),
                          {1000, 200});
    const auto& l = text->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    size_t glyphs = 0;
    for (auto& r : l.runs) glyphs += r.glyphs.size();
    EXPECT_EQ(glyphs, 7u);  // a, b, a replacement mark per bad byte (two), c, two for the cut sequence
}

}  // namespace
