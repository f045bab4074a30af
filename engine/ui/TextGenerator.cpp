/*
 * Turns a string into positioned glyph runs, lines and link rectangles. Generate works in passes:
 * parse tags, decode characters, find break opportunities, shape each paragraph with HarfBuzz, cut
 * lines, measure them and place them from the top down. Characters are addressed by index between
 * the passes, and byte offsets return in the output. Shaping comes before line breaking and is not
 * repeated, so lines are cut only where a cluster starts. Placement walks the glyphs once with a
 * cursor, which relies on their being in character order.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <hb.h>
#include <linebreak.h>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A character and its byte offset in the parsed text, needed to match style spans and to report
// positions in bytes.
struct Cp {
    char32_t c;
    std::size_t byte;
};

// Bytes that are not UTF-8 become U+FFFD, one per byte, so no text is lost silently.
std::vector<Cp> DecodeUtf8(std::string_view s) {
    std::vector<Cp> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // These defaults stand when no branch below accepts the sequence, so decoding resumes at
        // the very next byte. E3 81 at the end of the text gives two replacement characters.
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        auto cont = [&](std::size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        // Does no bounds check: call it only for a k that cont has accepted.
        auto at = [&](std::size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
        };
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b < 0xE0 && cont(1)) {
            // C3 A9 gives (3 << 6) | 0x29 = U+00E9. Lead bytes C0 and C1 are excluded because they
            // could only encode values that fit in one byte.
            c = (static_cast<char32_t>(b & 0x1F) << 6) | at(1);
            len = 2;
        } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
            char32_t v = (static_cast<char32_t>(b & 0x0F) << 12) | (at(1) << 6) | at(2);
            // Refuses overlong forms and surrogates, neither of which is valid UTF-8.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                c = v;
                len = 3;
            }
        } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
            char32_t v = (static_cast<char32_t>(b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            // Below this range the form is overlong, above it lies outside Unicode.
            if (v >= 0x10000 && v <= 0x10FFFF) {
                c = v;
                len = 4;
            }
        }
        out.push_back({c, i});
        i += len;
    }
    return out;
}

bool IsNewline(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}
// Spaces at the end of a line hang past its edge: they neither count nor wrap.
bool IsSpace(char32_t c) {
    // The no-break space U+00A0 is not in the set, so it keeps its width at the end of a line.
    return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F;
}

// Small kana, the long-vowel mark and their half-width forms: Japanese
// typesetting keeps them off the start of a line, which the default Unicode
// rules allow.
bool IsJapaneseNonStarter(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
        // From here on the list holds iteration marks, which are kept off the start of a line as
        // well.
        case 0x3005:
        case 0x303B:
        case 0x309D:
        case 0x309E:
        case 0x30FD:
        case 0x30FE:
            return true;
        default:
            // Small katakana extensions, then the half-width small forms up to the half-width
            // long-vowel mark.
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

struct Face {
    Font* font = nullptr;
    bool syntheticBold = false;
    bool italic = false;
};

// Needs a base font that is not null. Bold prefers a real bold font and is otherwise flagged for
// synthesis; a base that is already bold is used as it is. Italic is only passed on as a flag.
Face Choose(Font* base, const RichText::Style& s) {
    Face f{base, false, s.italic};
    if (s.bold && !base->IsBold()) {
        if (Font* b = base->BoldVariant()) {
            f.font = b;
        } else {
            f.syntheticBold = true;
        }
    }
    return f;
}

// A glyph after shaping, with its advance and offsets already scaled from font units to layout
// units.
struct Shaped {
    std::uint32_t glyph;
    std::size_t cp;  // index of the first character of its cluster
    float advance, dx, dy;
};

// Lets the line-break library set itself up exactly once, even when several threads generate text.
std::once_flag g_linebreakInit;

// The end includes trailing spaces, contentEnd does not: "ab  cd" broken before the c gives begin
// 0, end 4, contentEnd 2.
struct LineRange {
    std::size_t begin, end, contentEnd;  // character indices
};

}  // namespace

TextLayout TextGenerator::Generate(std::string_view source, const TextGenerationSettings& st) {
    TextLayout out;
    Font* base = st.font;
    RichText::Style baseStyle{st.fontSize,
                              st.color,
                              st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic,
                              st.fontStyle == FontStyle::Italic || st.fontStyle == FontStyle::BoldAndItalic,
                              false,
                              -1};
    RichText::Parsed parsed =
        st.richText ? RichText::Parse(source, baseStyle) : RichText::Plain(source, baseStyle);
    out.text = parsed.text;
    // One entry per parsed link, in the same order, because a style's link number indexes this
    // list when rectangles are added.
    for (auto& id : parsed.links) out.links.push_back({id, {}});
    // Written as a negated comparison so that a NaN size is refused too. The text and link ids are
    // still returned, and the code below can count on at least one character.
    if (!base || !(st.fontSize > 0) || parsed.text.empty()) return out;

    std::vector<Cp> cps = DecodeUtf8(parsed.text);
    const std::size_t n = cps.size();
    std::vector<std::uint32_t> u32(n);
    for (std::size_t i = 0; i < n; ++i) u32[i] = static_cast<std::uint32_t>(cps[i].c);

    // The style of each character.
    std::vector<const RichText::Style*> style(n, &baseStyle);
    {
        // Both lists ascend, so one moving index is enough. Only span ends are tested, so spans
        // are taken to follow each other without gaps. The pointers lead into parsed, which must
        // not change while they are in use.
        std::size_t si = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (si < parsed.spans.size() && parsed.spans[si].end <= cps[i].byte) ++si;
            if (si < parsed.spans.size()) style[i] = &parsed.spans[si].style;
        }
    }

    std::call_once(g_linebreakInit, [] { init_linebreak(); });
    // Entry i tells whether a line may break after character i.
    std::vector<char> brk(n);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(u32.data()), n, st.language.c_str(), brk.data());
    if (st.language == "ja") {
        // Only optional breaks are withdrawn; mandatory ones stay.
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (brk[i] == LINEBREAK_ALLOWBREAK && IsJapaneseNonStarter(cps[i + 1].c))
                brk[i] = LINEBREAK_NOBREAK;
    }

    // Shape paragraph by paragraph, in items of one style and one script.
    std::vector<Shaped> glyphs;
    // The whole advance of a cluster is kept at its first character and the others stay at 0, so a
    // ligature of three letters has its width on the first.
    std::vector<float> advance(n, 0.0f);
    std::vector<bool> clusterStart(n + 1, false);
    clusterStart[n] = true;
    struct Paragraph {
        std::size_t begin, end;
    };
    std::vector<Paragraph> paragraphs;
    {
        std::size_t ps = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!IsNewline(cps[i].c)) continue;
            paragraphs.push_back({ps, i});
            // CR LF counts as one newline: "a\r\nb" gives the paragraphs [0, 1) and [3, 4).
            if (cps[i].c == '\r' && i + 1 < n && cps[i + 1].c == '\n') ++i;
            ps = i + 1;
        }
        // Added even when empty, so a final newline yields an empty last line and there is at
        // least one paragraph.
        paragraphs.push_back({ps, n});
    }

    hb_buffer_t* buf = hb_buffer_create();
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    hb_language_t lang = hb_language_from_string(st.language.c_str(), -1);
    std::vector<hb_script_t> script(n, HB_SCRIPT_COMMON);
    for (std::size_t i = 0; i < n; ++i) script[i] = hb_unicode_script(ufuncs, cps[i].c);
    for (auto& p : paragraphs) {
        // Neutral characters (spaces, punctuation, marks) take the script around them.
        hb_script_t last = HB_SCRIPT_COMMON;
        // The forward pass hands each neutral character the script before it. In "(か)" the closing
        // bracket becomes Hiragana, while the opening one has nothing before it and stays common.
        for (std::size_t i = p.begin; i < p.end; ++i) {
            if (script[i] == HB_SCRIPT_COMMON || script[i] == HB_SCRIPT_INHERITED ||
                script[i] == HB_SCRIPT_UNKNOWN) {
                script[i] = last;
            } else {
                last = script[i];
            }
        }
        hb_script_t next = HB_SCRIPT_COMMON;
        // The backward pass gives such leading characters the script that follows. A paragraph
        // with no real script stays common throughout.
        for (std::size_t i = p.end; i-- > p.begin;) {
            if (script[i] == HB_SCRIPT_COMMON) {
                script[i] = next;
            } else {
                next = script[i];
            }
        }
        std::size_t i = p.begin;
        while (i < p.end) {
            std::size_t j = i + 1;
            while (j < p.end && *style[j] == *style[i] && script[j] == script[i]) ++j;
            Face face = Choose(base, *style[i]);
            // With 1000 units per em and size 20 the scale is 0.02, so an advance of 500 units
            // becomes 10.
            float scale = style[i]->size / face.font->UnitsPerEm();
            hb_buffer_clear_contents(buf);
            // The whole paragraph is passed, with the item as a range in it, so HarfBuzz sees the
            // neighboring characters as context. Cluster values therefore count from the paragraph
            // start, which is added back below.
            hb_buffer_add_utf32(buf, u32.data() + p.begin, static_cast<int>(p.end - p.begin),
                                static_cast<unsigned>(i - p.begin), static_cast<int>(j - i));
            // Left to right keeps clusters ascending, as the placement cursor needs.
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            // Items without a script of their own, such as digits alone, are shaped as Latin.
            hb_buffer_set_script(buf, script[i] == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : script[i]);
            hb_buffer_set_language(buf, lang);
            hb_shape(face.font->HarfBuzzFont(), buf, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
            for (unsigned g = 0; g < count; ++g) {
                std::size_t cp = p.begin + info[g].cluster;
                Shaped s{info[g].codepoint, cp, static_cast<float>(pos[g].x_advance) * scale,
                         static_cast<float>(pos[g].x_offset) * scale,
                         static_cast<float>(pos[g].y_offset) * scale};
                glyphs.push_back(s);
                // Summed, because one cluster can produce several glyphs.
                advance[cp] += s.advance;
                clusterStart[cp] = true;
            }
            i = j;
        }
    }
    hb_buffer_destroy(buf);

    // Break paragraphs into lines.
    bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small tolerance keeps a rounding error from wrapping text that fits exactly.
    float limit = st.extents.x + 1e-3f;
    std::vector<LineRange> lines;
    auto contentEnd = [&](std::size_t b, std::size_t e) {
        while (e > b && IsSpace(cps[e - 1].c)) --e;
        return e;
    };
    // Running sums make the width of any range a single subtraction; double keeps them accurate
    // over long texts.
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + advance[k];
    auto widthOf = [&](std::size_t b, std::size_t e) {
        return static_cast<float>(prefix[contentEnd(b, e)] - prefix[b]);
    };
    for (auto& p : paragraphs) {
        std::size_t lineStart = p.begin;
        std::size_t lastBreak = 0;  // 0: none on this line yet (a break is never before the first character)
        float width = 0, trailing = 0;
        for (std::size_t i = p.begin; i < p.end; ++i) {
            if (wrap && clusterStart[i] && !IsSpace(cps[i].c) && i > lineStart &&
                width - trailing + advance[i] > limit) {
                // Without a break opportunity the line is cut before character i, even inside a
                // word. As i is past lineStart, a line takes at least one character, so one wider
                // than the limit cannot stall the loop.
                std::size_t end = lastBreak > lineStart ? lastBreak : i;
                lines.push_back({lineStart, end, contentEnd(lineStart, end)});
                lineStart = end;
                lastBreak = 0;
                width = 0;
                trailing = 0;
                // Characters between the break and i move to the new line and are counted again.
                // With unit widths and limit 5, "aaa bbb" overflows at i = 5, breaks at 4, and the
                // b at 4 is recounted as width 1.
                for (std::size_t k = lineStart; k < i; ++k) {
                    width += advance[k];
                    trailing = IsSpace(cps[k].c) ? trailing + advance[k] : 0;
                }
            }
            width += advance[i];
            trailing = IsSpace(cps[i].c) ? trailing + advance[i] : 0;
            // Noted as the index where the next line would start, and only at a cluster start, so
            // a ligature is not split.
            if (i + 1 < p.end && brk[i] == LINEBREAK_ALLOWBREAK && clusterStart[i + 1]) lastBreak = i + 1;
        }
        // An empty paragraph gives a line with begin equal to end, which preserves blank lines.
        lines.push_back({lineStart, p.end, contentEnd(lineStart, p.end)});
    }

    // Line boxes: the tallest style on the line decides.
    struct Metrics {
        float ascent = 0, height = 0;
    };
    std::vector<Metrics> metrics(lines.size());
    float total = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        auto& r = lines[l];
        auto measure = [&](const RichText::Style& s) {
            // Chosen as in shaping, so a bold variant is measured with its own metrics.
            Font* f = Choose(base, s).font;
            metrics[l].ascent = std::max(metrics[l].ascent, f->Ascent(s.size));
            metrics[l].height = std::max(metrics[l].height, f->LineHeight(s.size));
        };
        // After a final newline the place is n, so the last character stands in.
        if (r.begin == r.end) {
            // An empty line has the height of the style at its place.
            std::size_t at = r.begin < n ? r.begin : n - 1;
            measure(*style[at]);
        }
        for (std::size_t k = r.begin; k < r.end; ++k) measure(*style[k]);
        total += metrics[l].height * st.lineSpacing;
    }
    std::size_t kept = lines.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0;
        kept = 0;
        // Only whole lines are kept: with height 40 and lines of 18, two fit (36) and a third
        // would reach 54. Nothing is kept if the first is too tall.
        while (kept < lines.size() && h + metrics[kept].height * st.lineSpacing <= st.extents.y + 1e-3f)
            h += metrics[kept++].height * st.lineSpacing;
        total = h;
    }
    // The width covers truncated lines too, while the height counts only those kept.
    for (std::size_t l = 0; l < lines.size(); ++l)
        out.width = std::max(out.width, widthOf(lines[l].begin, lines[l].end));
    out.height = total;

    // Place lines and glyphs.
    float top = st.extents.y - (st.extents.y - total) * VerticalFractionFromTop(st.alignment);
    std::size_t gi = 0;
    auto byteAt = [&](std::size_t cp) { return cp < n ? cps[cp].byte : parsed.text.size(); };
    for (std::size_t l = 0; l < kept; ++l) {
        auto& r = lines[l];
        TextLayout::Line line;
        line.begin = byteAt(r.begin);
        line.end = byteAt(r.end);
        line.top = top;
        line.height = metrics[l].height * st.lineSpacing;
        // y grows upwards from the bottom of the box. With a box height of 100, a total of 40 and
        // middle alignment, top starts at 70; an ascent of 15 puts the first baseline at 55.
        line.baseline = top - metrics[l].ascent;
        line.width = widthOf(r.begin, r.end);
        // Centering a width of 60 in 100 gives 20. An overflowing line of 140 gives -20 and sticks
        // out equally on both sides.
        line.x = (st.extents.x - line.width) * HorizontalFraction(st.alignment);
        float pen = line.x;
        // Started anew for each line, so a link that wraps gets a rectangle per line.
        std::map<int, std::pair<float, float>> linkSpan;
        while (gi < glyphs.size() && glyphs[gi].cp < r.begin) ++gi;
        for (; gi < glyphs.size() && glyphs[gi].cp < r.end; ++gi) {
            const Shaped& g = glyphs[gi];
            if (g.cp >= r.contentEnd) continue;  // hanging spaces are not drawn
            const RichText::Style& s = *style[g.cp];
            Face face = Choose(base, s);
            // A run may continue onto the next line when the style is equal, so glyphs of one run
            // can have different baselines.
            bool sameRun = !out.runs.empty() && out.runs.back().font == face.font &&
                           out.runs.back().fontSize == s.size && out.runs.back().color == s.color &&
                           out.runs.back().syntheticBold == face.syntheticBold &&
                           out.runs.back().italic == face.italic &&
                           out.runs.back().underline == s.underline && out.runs.back().link == s.link;
            if (!sameRun)
                out.runs.push_back(
                    {face.font, s.size, s.color, face.syntheticBold, face.italic, s.underline, s.link, {}});
            out.runs.back().glyphs.push_back(
                {g.glyph, {pen + g.dx, line.baseline + g.dy}, g.advance, cps[g.cp].byte});
            if (s.link >= 0) {
                auto [it, fresh] = linkSpan.try_emplace(s.link, pen, pen + g.advance);
                if (!fresh) {
                    it->second.first = std::min(it->second.first, pen);
                    it->second.second = std::max(it->second.second, pen + g.advance);
                }
            }
            pen += g.advance;
        }
        // Rectangles take the full line height, not the glyph outlines.
        for (auto& [link, span] : linkSpan)
            out.links[static_cast<std::size_t>(link)].rects.push_back(
                Rect::MinMax(span.first, top - line.height, span.second, top));
        out.lines.push_back(line);
        top -= line.height;
    }
    return out;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Without wrapping or truncation the box has no influence on the width.
    s.extents = {0, 0};
    return Generate(text, s).width;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    // Wrap mode and extents.x are kept, so lines break as they would in the box; extents.y no
    // longer matters.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Generate(text, s).height;
}

}  // namespace engine
