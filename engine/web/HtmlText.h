#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::web {

// A page made readable for a UI text: HTML reduced to rich text (engine/ui
// RichText) with its links. Headings and <b>/<strong> turn bold, <i>/<em>
// italic; blocks and <br> break lines; list items get a bullet; <a href>
// becomes <link="absolute URL"> in link colour. Scripts, styles, the head
// and comments are dropped; entities are decoded. Text of the page can never
// open a tag of its own: a '<' in it is followed by an invisible joiner.
class HtmlText {
public:
    struct Page {
        std::string title;
        std::string richText;
        std::vector<std::string> links;  // absolute URLs in page order
    };

    static Page ToRichText(std::string_view html, std::string_view baseUrl);
    // Plain text shown as it is (no markup of its own).
    static std::string PlainToRichText(std::string_view text);
    // "&amp;" -> "&", "&#x3042;" -> "あ"; unknown entities stay as written.
    static std::string DecodeEntities(std::string_view text);
};

}  // namespace engine::web
