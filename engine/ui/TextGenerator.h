#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Color.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
// Wrap: lines break to fit the width. Overflow: only at line breaks in the text.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the height are dropped. Overflow: all are kept.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    Font* font = nullptr;  // none: nothing is shaped and the layout is empty
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  // multiplies the distance between baselines
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    glm::vec2 extents{0};  // the size of the box the text is laid out in
    std::string language = "ja";
    friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

// A text shaped and laid out in its box. Positions are in the box's space:
// (0, 0) is its lower-left corner, y up, in canvas units.
struct TextLayout {
    struct Glyph {
        std::uint32_t glyphIndex = 0;
        glm::vec2 position{0};  // pen position on the baseline
        float advance = 0;
        std::size_t byteOffset = 0;  // where its characters start in `text`
    };
    struct Run {
        Font* font = nullptr;
        float fontSize = 0;
        Color color;
        bool syntheticBold = false;
        bool italic = false;
        bool underline = false;
        int link = -1;
        std::vector<Glyph> glyphs;
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // byte range of `text`, line break excluded
        float top = 0;                   // upper edge of the line's box
        float height = 0;                // baseline to baseline
        float baseline = 0;
        float x = 0;      // left edge of its content
        float width = 0;  // without spaces at its end
    };
    struct Link {
        std::string id;
        std::vector<Rect> rects;  // one per line the link is on
    };

    std::string text;  // the text without rich-text tags
    std::vector<Line> lines;
    std::vector<Run> runs;
    std::vector<Link> links;
    float width = 0;   // the longest line
    float height = 0;  // all lines
};

// Shapes a text with HarfBuzz and breaks it into lines by the Unicode line
// breaking rules (libunibreak): between characters in Japanese, at spaces
// in Latin text, anywhere in a word that is longer than the line.
class TextGenerator {
public:
    static TextLayout Generate(std::string_view text, const TextGenerationSettings& settings);
    // The width the text needs without wrapping, and the height it needs at
    // the settings' width (all lines kept).
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    static float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");
MIROVA_NAMED_ENUM_FIELD(engine::HorizontalWrapMode, "Wrap", "Overflow");
MIROVA_NAMED_ENUM_FIELD(engine::VerticalWrapMode, "Truncate", "Overflow");
