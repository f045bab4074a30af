#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Font;

// A text in its rectangle: shaped, broken into lines and aligned (see
// TextGenerator), with rich-text tags when enabled. As a layout element it
// asks for its unwrapped width and, at its current width, the height of all
// its lines. Links (<link="id">) can be found under a screen point.
class Text : public Graphic, public ILayoutElement {
public:
    Text() : Graphic(Color::Black()) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The font set, or the default font when none is.
    Font* GetFont() const;
    void SetFont(Font* font);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool v) { richText_ = v; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }

    // The width without wrapping, and the height of all lines at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The text as laid out in the current rectangle.
    const TextLayout& Layout() const;
    TextGenerationSettings Settings(glm::vec2 extents) const;

    // The id of the link under a screen point, if any.
    std::optional<std::string> GetLinkAt(glm::vec2 screenPoint) const;
    // Where a link is on screen (one rectangle per line it covers).
    std::vector<Rect> GetLinkScreenRects(std::string_view id) const;

    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    float FlexibleSize(int) const override { return -1; }

    bool Populate(UiDrawable& drawable, float groupAlpha) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Cache {
        bool valid = false;
        std::string text;
        TextGenerationSettings settings;
        TextLayout layout;
    };
    const TextLayout& Cached(Cache& cache, const TextGenerationSettings& s) const;
    Rect BoxRect() const;

    std::string text_;
    Ref<Font> font_;
    float fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    mutable Cache display_, preferredWidth_, preferredHeight_;
};

}  // namespace engine
