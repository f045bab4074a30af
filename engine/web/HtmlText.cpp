/*
 * Converts a web page into rich text in a single pass, without building a tree. ToRichText cuts
 * the HTML into text and tags: text is entity-decoded and goes to the Builder or the title, while
 * tags become calls that open, close or break. The Builder holds the pending space, the stack of
 * open markup and the collected links, and Finish closes what the page left open. Decoding must
 * come before the Builder sees the text, because the Builder is what defuses a '<', including one
 * written as "&lt;".
 */
#include "engine/web/HtmlText.h"

#include <cctype>
#include <cstdint>
#include <map>

#include "engine/web/WebUrl.h"

namespace engine::web {

namespace {

constexpr const char* kLinkColor = "#1A56C4";
// U+2060 WORD JOINER: keeps a '<' of the page's text from reading as a tag.
constexpr const char* kTagBreaker = "\xE2\x81\xA0";

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Appends one code point as UTF-8, in one to four bytes. Zero, surrogates and values past U+10FFFF
// are replaced by U+FFFD. U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1, 0x80 | 2, which
// is E3 81 82.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Where `needle` (lower case) first occurs in `text` from `from` on, ignoring case; no copies.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        // Only the text is lowered, so an upper-case letter in the needle would never match.
        while (k < needle.size() &&
               std::tolower(static_cast<unsigned char>(text[i + k])) == static_cast<unsigned char>(needle[k]))
            ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::map<std::string, std::string> attributes;
};

// Reads the tag that starts at html[i] == '<'; returns where it ends (past '>').
std::size_t ReadTag(std::string_view html, std::size_t i, Tag& tag) {
    std::size_t p = i + 1;
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    std::size_t nameStart = p;
    while (p < html.size() && (std::isalnum(static_cast<unsigned char>(html[p])) || html[p] == '-')) ++p;
    tag.name = Lower(html.substr(nameStart, p - nameStart));
    // Each round skips a separator or reads one attribute: a key, then an optional '=' with a
    // quoted or bare value. A '/' between attributes is skipped like a space, so "<br/>" gives the
    // name "br" and no attributes.
    while (p < html.size() && html[p] != '>') {
        if (std::isspace(static_cast<unsigned char>(html[p])) || html[p] == '/') {
            ++p;
            continue;
        }
        std::size_t keyStart = p;
        while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '=' &&
               html[p] != '>' && html[p] != '/')
            ++p;
        std::string key = Lower(html.substr(keyStart, p - keyStart));
        std::string value;
        while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                const char quote = html[p++];
                std::size_t end = html.find(quote, p);
                if (end == std::string_view::npos) end = html.size();
                value = std::string(html.substr(p, end - p));
                p = end < html.size() ? end + 1 : end;
            } else {
                std::size_t valueStart = p;
                // A bare value ends at a space or '>' but not at '/', so href=/a/b is kept whole.
                while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) &&
                       html[p] != '>')
                    ++p;
                value = std::string(html.substr(valueStart, p - valueStart));
            }
        }
        // A key without '=' is stored with an empty value, which is why lookups test for emptiness
        // as well as absence.
        if (!key.empty()) tag.attributes[key] = HtmlText::DecodeEntities(value);
        if (keyStart == p) ++p;
    }
    return p < html.size() ? p + 1 : html.size();
}

bool IsBlock(const std::string& name) {
    static const char* const blocks[] = {
        "p",  "div",        "section", "article", "header", "footer", "main",    "nav",     "ul", "ol",
        "li", "table",      "tr",      "form",    "h1",     "h2",     "h3",      "h4",      "h5", "h6",
        "hr", "blockquote", "pre",     "dl",      "dt",     "dd",     "address", "fieldset"};
    for (const char* b : blocks)
        if (name == b) return true;
    return false;
}

bool IsHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Collects the rich text. Collapsible whitespace is not written when it is met but remembered in
// pendingSpace_, and comes out as one space before the next character or opener. Line breaks and
// block boundaries cancel it, so no line ends in a leftover space from the page's layout.
class Builder {
public:
    explicit Builder(std::string_view base) : base_(base) {}

    // Works on bytes: the whitespace tested here is ASCII, which never occurs inside a multi-byte
    // UTF-8 character, and a decoded no-break space is therefore kept. At the start of a line " a
    // \n b" gives "a b".
    void Text(std::string_view decoded, bool pre) {
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const char c = decoded[i];
            if (!pre && (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f')) {
                pendingSpace_ = true;
                continue;
            }
            if (pre && c == '\n') {
                LineBreak();
                continue;
            }
            if (pendingSpace_ && !AtLineStart()) out_ += ' ';
            pendingSpace_ = false;
            out_ += c;
            if (c == '<') out_ += kTagBreaker;
        }
    }
    void LineBreak() {
        out_ += '\n';
        pendingSpace_ = false;
    }
    void EnsureLineStart() {
        if (!AtLineStart()) out_ += '\n';
        pendingSpace_ = false;
    }
    // A block boundary: at most one empty line between blocks.
    void Block() {
        pendingSpace_ = false;
        if (out_.empty()) return;
        if (out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\n\n") == 0) return;
        // After an unfinished line the first newline only ends it, so an empty line takes two;
        // after a finished line one is enough.
        out_ += out_.back() == '\n' ? "\n" : "\n\n";
    }
    void Markup(std::string_view m) {
        if (pendingSpace_ && !AtLineStart()) out_ += ' ';
        pendingSpace_ = false;
        out_ += m;
    }
    // Markup that must be closed again, innermost last; closing an outer one closes the inner ones
    // first, so the rich text stays balanced whatever the page does.
    void Open(const std::string& name, const std::string& opener, std::string closer) {
        Markup(opener);
        open_.push_back({name, std::move(closer)});
    }
    // Closes the innermost entry with this name together with everything opened after it. For
    // "<b><i>x</b>" the stack is b, i; k ends at 1 and the loop pops both, writing "</i></b>". A
    // later "</i>" finds no entry and is ignored. A pending space is left alone here, so it lands
    // behind the closing markup.
    void Close(const std::string& name) {
        std::size_t k = open_.size();
        while (k > 0 && open_[k - 1].first != name) --k;
        if (k == 0) return;  // not open: nothing to close
        while (open_.size() >= k) {
            out_ += open_.back().second;
            open_.pop_back();
        }
    }
    void OpenLink(const std::string& href) {
        // A new link ends one that is still open, so links do not nest.
        Close("a");
        std::string url = WebUrl::Resolve(base_, href);
        // A link id cannot hold a quote; such an address is left without a link.
        if (url.find('"') != std::string::npos || url.find('>') != std::string::npos) return;
        // Added together with the opener, so links_ holds just the addresses that appear as links
        // in the text.
        links_.push_back(url);
        Open("a", "<link=\"" + url + "\"><color=" + kLinkColor + ">", "</color></link>");
    }

    // Ends the building: open markup is closed innermost first, trailing newlines and spaces are
    // cut, and the text is moved out, so nothing more may be added afterwards.
    std::string Finish() {
        while (!open_.empty()) {
            out_ += open_.back().second;
            open_.pop_back();
        }
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) out_.pop_back();
        return std::move(out_);
    }
    std::vector<std::string> TakeLinks() { return std::move(links_); }

private:
    bool AtLineStart() const { return out_.empty() || out_.back() == '\n'; }
    std::string base_;
    std::string out_;
    std::vector<std::string> links_;
    std::vector<std::pair<std::string, std::string>> open_;
    bool pendingSpace_ = false;
};

}  // namespace

// Decodes in one pass, so the result is not decoded again: "&amp;lt;" becomes "&lt;". When an
// entity is not recognised, only its '&' is copied and the scan goes on with the next character,
// which leaves the rest as written.
std::string HtmlText::DecodeEntities(std::string_view text) {
    static const std::map<std::string, std::uint32_t> named = {
        {"amp", '&'},   {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
        {"apos", '\''}, {"nbsp", 0xA0},     {"copy", 0xA9},    {"reg", 0xAE},
        {"yen", 0xA5},  {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        if (semi == std::string_view::npos || semi - i > 12) {
            out += '&';
            continue;
        }
        std::string_view name = text.substr(i + 1, semi - i - 1);
        std::uint32_t cp = 0;
        bool ok = false;
        if (!name.empty() && name.front() == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string_view digits = name.substr(hex ? 2 : 1);
            ok = !digits.empty();
            for (char c : digits) {
                const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? (std::tolower(c) - 'a' + 10)
                                  : -1;
                // Tested before the multiplication, so cp fits in 32 bits: it reaches at most
                // 0x10FFFF * 16 + 15. A value that passes the limit with its last digit is still
                // accepted here, and AppendUtf8 turns it into U+FFFD, as for "&#1114112;", which
                // is 0x110000.
                if (d < 0 || cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
        } else if (auto it = named.find(std::string(name)); it != named.end()) {
            cp = it->second;
            ok = true;
        }
        if (!ok) {
            out += '&';
            continue;
        }
        AppendUtf8(out, cp);
        i = semi;
    }
    return out;
}

std::string HtmlText::PlainToRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // This makes "\r\n" a single newline.
        if (c == '\r') continue;
        out += c;
        if (c == '<') out += kTagBreaker;
    }
    return out;
}

// Each round of the loop starts at text or at a '<' and consumes at least one character. The order
// of the tests matters: comments and declarations are taken out before the check for a lone '<',
// which would otherwise show them as text.
HtmlText::Page HtmlText::ToRichText(std::string_view html, std::string_view baseUrl) {
    Page page;
    Builder b(baseUrl);
    int preDepth = 0;
    bool inTitle = false;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            std::size_t next = html.find('<', i);
            if (next == std::string_view::npos) next = html.size();
            const std::string decoded = DecodeEntities(html.substr(i, next - i));
            if (inTitle) {
                page.title += decoded;
            } else {
                b.Text(decoded, preDepth > 0);
            }
            i = next;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
            std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (i + 1 >= html.size() ||
            !(std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
            b.Text("<", preDepth > 0);  // a lone '<' is text
            ++i;
            continue;
        }
        Tag tag;
        i = ReadTag(html, i, tag);
        const std::string& n = tag.name;
        if (!tag.closing && (n == "script" || n == "style" || n == "template" || n == "noscript")) {
            // Raw text up to its own closing tag.
            const std::size_t end = FindNoCase(html, "</" + n, i);
            if (end == std::string_view::npos) {
                i = html.size();
            } else {
                std::size_t close = html.find('>', end);
                i = close == std::string_view::npos ? html.size() : close + 1;
            }
            continue;
        }
        if (n == "title") {
            inTitle = !tag.closing;
            continue;
        }
        if (n == "head") continue;
        if (n == "br" && !tag.closing) {
            b.LineBreak();
        } else if (n == "a") {
            if (tag.closing) {
                b.Close("a");
            } else {
                auto href = tag.attributes.find("href");
                if (href != tag.attributes.end() && !href->second.empty()) b.OpenLink(href->second);
            }
        } else if (IsHeading(n)) {
            if (tag.closing) {
                // Headings share the name "h", so the closing tag of any level ends the open one.
                // The markup is closed before the block boundary, which keeps the line breaks
                // outside it.
                b.Close("h");
                b.Block();
            } else {
                b.Block();
                b.Open("h", "<b><size=130%>", "</size></b>");
            }
        } else if (n == "b" || n == "strong") {
            if (tag.closing) {
                b.Close("b");
            } else {
                b.Open("b", "<b>", "</b>");
            }
        } else if (n == "i" || n == "em") {
            if (tag.closing) {
                b.Close("i");
            } else {
                b.Open("i", "<i>", "</i>");
            }
        } else if (n == "li") {
            // The closing tag adds nothing: the next item starts its own line, so plain items
            // follow each other without an empty line.
            if (tag.closing) continue;
            b.EnsureLineStart();
            b.Markup("\xE3\x83\xBB");  // "・"
        } else if (n == "pre") {
            // A stray closing tag must not take the depth below 0, or the next opening one would
            // only bring it back to 0 and its text would be collapsed.
            preDepth += tag.closing ? (preDepth > 0 ? -1 : 0) : 1;
            b.Block();
        } else if ((n == "input" || n == "button") && !tag.closing) {
            auto value = tag.attributes.find("value");
            if (value != tag.attributes.end() && !value->second.empty())
                b.Text("[" + value->second + "]", false);
        } else if (IsBlock(n)) {
            if (n == "tr" || n == "dt" || n == "dd") {
                b.EnsureLineStart();
            } else {
                b.Block();
            }
        }
    }
    page.richText = b.Finish();
    page.links = b.TakeLinks();
    // Titles are shown in one line.
    std::string title;
    // Runs of whitespace become one space, written only when another character follows, so none
    // stays at either end: " A \n B " becomes "A B".
    bool space = false;
    for (char c : page.title) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !title.empty();
            continue;
        }
        if (space) title += ' ';
        space = false;
        title += c;
    }
    page.title = title;
    return page;
}

}  // namespace engine::web
