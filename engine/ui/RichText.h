#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

// Markup inside a text: <b>, <i>, <u>, <size=N> (N in canvas units, or N% of the
// surrounding size), <color=#RRGGBB[AA]> (or a colour name) and
// <link="id"> (or <link=id>), each closed by its </tag>. Tags nest. A tag
// that cannot be read, or a closing tag that does not close the innermost
// open tag, stays in the text as written; tags left open run to the end.
class RichText {
public:
    struct Style {
        float size = 14;
        Color color = Color::White();
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int link = -1;  // index into Parsed::links, -1 outside links
        friend bool operator==(const Style&, const Style&) = default;
    };
    struct Span {
        std::size_t begin = 0, end = 0;  // byte range of Parsed::text
        Style style;
    };
    struct Parsed {
        std::string text;                // the text without its tags
        std::vector<Span> spans;         // cover the text in order, without gaps
        std::vector<std::string> links;  // link ids in the order they open
    };

    static Parsed Parse(std::string_view source, const Style& base);
    // The whole source as one span of `base` (rich text off).
    static Parsed Plain(std::string_view source, const Style& base);

    // Sizes in tags are kept within these bounds.
    static constexpr float kMinSize = 1;
    static constexpr float kMaxSize = 1000;
};

}  // namespace engine
