/*
 * Turns marked-up text into plain text, style spans and link ids. Parse walks the source once,
 * copying runs up to the next '<' and asking ReadTag about each one it meets. A tag that applies
 * ends the current span and changes the style, while a stack keeps the style to return to.
 * Otherwise a single '<' goes into the text and reading resumes at the next byte, so bad markup is
 * never an error.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {
namespace {

struct Tag {
    bool closing = false;
    std::string name;
    std::string value;
    bool hasValue = false;
    std::size_t length = 0;  // bytes of source the tag takes
};

// Compared as ASCII, so the locale has no effect and bytes of multi-byte UTF-8 characters never
// count as letters.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Reads a tag at s[0] == '<'; nothing when it is not one.
std::optional<Tag> ReadTag(std::string_view s) {
    Tag t;
    std::size_t i = 1;
    if (i < s.size() && s[i] == '/') {
        t.closing = true;
        ++i;
    }
    std::size_t nameStart = i;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    // A '<' with no letter after it is ordinary text, as in "a < b" or "<3".
    if (i == nameStart) return std::nullopt;
    t.name = Lower(s.substr(nameStart, i - nameStart));
    // A closing tag takes no value; an '=' after its name fails the final '>' test and the tag
    // stays as text.
    if (i < s.size() && s[i] == '=' && !t.closing) {
        ++i;
        t.hasValue = true;
        // A quoted value may contain angle brackets and line breaks; an unquoted one ends at the
        // first of them.
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            char q = s[i++];
            std::size_t end = s.find(q, i);
            if (end == std::string_view::npos) return std::nullopt;
            t.value = std::string(s.substr(i, end - i));
            i = end + 1;
        } else {
            std::size_t start = i;
            while (i < s.size() && s[i] != '>' && s[i] != '<' && s[i] != '\n') ++i;
            t.value = std::string(s.substr(start, i - start));
        }
    }
    if (i >= s.size() || s[i] != '>') return std::nullopt;
    t.length = i + 1;
    return t;
}

// Accepts "20", "20px" or "150%", and refuses trailing characters, zero and negative sizes. With
// current = 20, "150%" gives 30; "5000" is clamped to 1000.
std::optional<float> ReadSize(std::string_view v, float current) {
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    if (v.size() >= 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    float x = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(x) || x <= 0) return std::nullopt;
    if (percent) x = current * x / 100.0f;
    return std::clamp(x, RichText::kMinSize, RichText::kMaxSize);
}

}  // namespace

RichText::Parsed RichText::Plain(std::string_view source, const Style& base) {
    Parsed p;
    p.text = std::string(source);
    if (!p.text.empty()) p.spans.push_back({0, p.text.size(), base});
    return p;
}

RichText::Parsed RichText::Parse(std::string_view source, const Style& base) {
    Parsed out;
    struct Open {
        std::string name;
        // Holds the whole surrounding style, so closing a tag undoes its change without knowing
        // which property it set.
        Style before;
    };
    std::vector<Open> stack;
    Style style = base;
    std::size_t spanStart = 0;
    // Must run before the style changes, because the text gathered since spanStart still has the
    // old one. Empty stretches add no span, and a stretch styled like its neighbour extends it:
    // bold inside bold gives one span.
    auto closeSpan = [&] {
        if (out.text.size() > spanStart) {
            if (!out.spans.empty() && out.spans.back().style == style && out.spans.back().end == spanStart) {
                out.spans.back().end = out.text.size();
            } else {
                out.spans.push_back({spanStart, out.text.size(), style});
            }
        }
        spanStart = out.text.size();
    };

    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            std::size_t next = source.find('<', i);
            if (next == std::string_view::npos) next = source.size();
            out.text.append(source.substr(i, next - i));
            i = next;
            continue;
        }
        auto tag = ReadTag(source.substr(i));
        bool applied = false;
        if (tag) {
            if (tag->closing) {
                // With b and then i open, a closing b does not match the top of the stack: it
                // becomes text and both stay open.
                if (!stack.empty() && stack.back().name == tag->name) {
                    closeSpan();
                    style = stack.back().before;
                    stack.pop_back();
                    applied = true;
                }
            } else {
                Style next = style;
                if (tag->name == "b" && !tag->hasValue) {
                    next.bold = true;
                    applied = true;
                } else if (tag->name == "i" && !tag->hasValue) {
                    next.italic = true;
                    applied = true;
                } else if (tag->name == "u" && !tag->hasValue) {
                    next.underline = true;
                    applied = true;
                } else if (tag->name == "size" && tag->hasValue) {
                    // A percentage refers to the enclosing size, so nesting multiplies: 50% inside
                    // 50% of 40 gives 10.
                    if (auto s = ReadSize(tag->value, style.size)) {
                        next.size = *s;
                        applied = true;
                    }
                } else if (tag->name == "color" && tag->hasValue) {
                    if (auto c = Color::Parse(tag->value)) {
                        next.color = *c;
                        applied = true;
                    }
                } else if (tag->name == "link" && tag->hasValue) {
                    // The index is taken before the push, so the first link gets 0. A repeated id
                    // gets a new entry, which keeps the two links' spans apart.
                    next.link = static_cast<int>(out.links.size());
                    out.links.push_back(tag->value);
                    applied = true;
                }
                if (applied) {
                    closeSpan();
                    stack.push_back({tag->name, style});
                    style = next;
                }
            }
        }
        if (applied) {
            i += tag->length;
        } else {
            out.text.push_back('<');
            ++i;
        }
    }
    // Emits the text after the last tag, in the style of any tags still open.
    closeSpan();
    return out;
}

}  // namespace engine
