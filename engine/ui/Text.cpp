/*
 * Passes the text and its settings to TextGenerator and uses the layout that comes back for
 * sizing, finding links and drawing. Three caches keep the displayed layout apart from the two
 * used for preferred sizes, so asking for a size does not throw away what is drawn. Setters only
 * store values; the next query sees the change by comparing text and settings. Layout coordinates
 * start at the lower left corner of the box, so its minimum is added or subtracted wherever they
 * meet local space.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// The default is looked up on each call and not stored, so font_ stays empty and VisitFields does
// not present the default as a chosen font.
Font* Text::GetFont() const {
    if (Font* f = font_.Get()) return f;
    return Font::Default();
}

void Text::SetFont(Font* font) {
    font_ = Ref<Font>(font);
}

TextGenerationSettings Text::Settings(glm::vec2 extents) const {
    TextGenerationSettings s;
    s.font = GetFont();
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.color = GetColor();
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.extents = extents;
    return s;
}

// The reference points into the cache: a later call on the same cache with other text or settings
// replaces what it shows.
const TextLayout& Text::Cached(Cache& cache, const TextGenerationSettings& s) const {
    if (!cache.valid || cache.text != text_ || !(cache.settings == s)) {
        cache.layout = TextGenerator::Generate(text_, s);
        cache.text = text_;
        cache.settings = s;
        cache.valid = true;
    }
    return cache.layout;
}

Rect Text::BoxRect() const {
    auto* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect{};
}

const TextLayout& Text::Layout() const {
    return Cached(display_, Settings(BoxRect().Size()));
}

float Text::PreferredWidth() const {
    // Extents do not affect the width when nothing wraps. Keeping them at zero keeps the rectangle
    // out of the cache key, so resizing does not generate the text again.
    auto s = Settings({0, 0});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.alignment = TextAnchor::UpperLeft;  // does not change the size
    return Cached(preferredWidth_, s).width;
}

float Text::PreferredHeight() const {
    // The width decides where lines break and so belongs to the key; the height does not. The
    // result holds for the current width, which must be settled before asking.
    auto s = Settings({BoxRect().width, 0});
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.alignment = TextAnchor::UpperLeft;
    return Cached(preferredHeight_, s).height;
}

std::optional<std::string> Text::GetLinkAt(glm::vec2 screenPoint) const {
    auto* rt = GetRectTransform();
    if (!rt) return std::nullopt;
    Rect box = rt->GetRect();
    // With a box minimum of (-50, -20), the local point (-40, -10) becomes (10, 10) in the layout.
    glm::vec2 p = rt->ScreenToLocal(screenPoint) - box.Min();
    for (auto& link : Layout().links)
        for (auto& r : link.rects)
            if (r.Contains(p)) return link.id;
    return std::nullopt;
}

std::vector<Rect> Text::GetLinkScreenRects(std::string_view id) const {
    std::vector<Rect> out;
    auto* rt = GetRectTransform();
    if (!rt) return out;
    Rect box = rt->GetRect();
    const glm::mat4& m = rt->LocalToWorldMatrix();
    for (auto& link : Layout().links) {
        // Several links may carry the same id; the rectangles of all of them are collected.
        if (link.id != id) continue;
        for (auto& r : link.rects) {
            glm::vec2 a(m * glm::vec4(r.Min() + box.Min(), 0, 1)),
                b(m * glm::vec4(r.Max() + box.Min(), 0, 1));
            // The corners are sorted again because a negative scale swaps them.
            out.push_back(Rect::MinMax(glm::min(a, b), glm::max(a, b)));
        }
    }
    return out;
}

bool Text::Populate(UiDrawable& d, float groupAlpha) const {
    auto* rt = GetRectTransform();
    if (!rt) return false;
    const TextLayout& layout = Layout();
    glm::vec2 origin = rt->GetRect().Min();
    // The length of the transformed x axis, which rotation does not change. A font size of 14 at
    // scale 2 gives glyphs of 28 pixels.
    float scale = glm::length(glm::vec3(d.localToScreen[0]));
    d.kind = UiDrawable::Kind::Text;
    for (auto& run : layout.runs) {
        UiGlyphRun out;
        out.font = Ref<Font>(run.font);
        out.pixelSize = run.fontSize * scale;
        out.color = run.color * Tint();
        out.color.a *= groupAlpha;
        out.syntheticBold = run.syntheticBold;
        out.italic = run.italic;
        // Runs that would be invisible are left out, so a fully faded text adds nothing and the
        // result can be false.
        if (out.color.a <= 0) continue;
        out.glyphs.reserve(run.glyphs.size());
        for (auto& g : run.glyphs)
            out.glyphs.push_back(
                {g.glyphIndex, glm::vec2(d.localToScreen * glm::vec4(origin + g.position, 0, 1))});
        if (run.underline) {
            // One bar per baseline the run is on, a little below it.
            const float below = run.fontSize * 0.12f, thick = std::max(run.fontSize * 0.06f, 1.0f / scale);
            // For size 14 at scale 1 the bar starts 1.68 below the baseline and is 1 thick, as
            // 0.84 is raised to one screen pixel.
            auto addBar = [&](float x0, float x1, float y) {
                glm::vec2 lo = origin + glm::vec2(x0, y - below - thick),
                          hi = origin + glm::vec2(x1, y - below);
                auto at = [&](float x, float yy) {
                    return glm::vec2(d.localToScreen * glm::vec4(x, yy, 0, 1));
                };
                // Each corner is transformed by itself, so the bar turns with the text.
                out.underlines.push_back({at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)});
            };
            std::size_t first = 0;
            // Runs one step past the last glyph to close the final group. With y values 20, 20, 4
            // a bar is added at k = 2 for the first two glyphs and at k = 3 for the last.
            for (std::size_t k = 1; k <= run.glyphs.size(); ++k) {
                if (k < run.glyphs.size() && run.glyphs[k].position.y == run.glyphs[first].position.y)
                    continue;
                const auto& last = run.glyphs[k - 1];
                addBar(run.glyphs[first].position.x, last.position.x + last.advance,
                       run.glyphs[first].position.y);
                first = k;
            }
        }
        d.glyphRuns.push_back(std::move(out));
    }
    return !d.glyphRuns.empty();
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text_);
    v.Field("font", font_);
    v.Field("fontSize", fontSize_);
    v.Field("fontStyle", fontStyle_);
    v.Field("alignment", alignment_);
    v.Field("lineSpacing", lineSpacing_);
    v.Field("richText", richText_);
    v.Field("horizontalOverflow", horizontalOverflow_);
    v.Field("verticalOverflow", verticalOverflow_);
}

}  // namespace engine
