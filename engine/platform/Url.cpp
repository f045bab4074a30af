/*
 * Splits an absolute URI into its parts and refuses any byte that its place does not allow. Parse
 * takes the scheme off the front, then the fragment and the query off the back, then the
 * authority, and what is left is the path. CheckChars tests the pieces against a per-part set of
 * characters before they are stored. A failed check goes through Fail, which gives the caller the
 * reason, and Parse then returns nullopt, so a half-filled Url does not get out. The user part and
 * the port are checked but kept only inside the full text.
 */
#include "engine/platform/Url.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Plain ASCII ranges do not depend on the C locale, and a byte above 0x7F simply fails them.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
    return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
           c == ',' || c == ';' || c == '=';
}
// Characters allowed in a path segment, query or fragment besides %XX.
bool IsPChar(char c) {
    return IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@';
}

// The lambda takes an unsigned char because std::tolower is undefined for a negative value other
// than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Returns false so that a check can report and fail in one statement. A null `error` just drops
// the reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Checks that `part` holds only bytes allowed by `allowed`, and well-formed %XX escapes.
template <class Allowed>
bool CheckChars(std::string_view part, Allowed allowed, std::string_view what, std::string* error) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        if (c == '%') {
            // Two digits must follow the '%'. In "a%4" the '%' is at 1 and the size is 3, so 1 + 2
            // >= 3 refuses it before part[3] is read.
            if (i + 2 >= part.size() || !IsHex(part[i + 1]) || !IsHex(part[i + 2]))
                return Fail(error, std::string("a broken %-escape in the ") + std::string(what));
            // Skips the two digits, and the loop's ++i moves past the last one. The escape is
            // checked but not decoded: "%2F" stays "%2F" in the stored part.
            i += 2;
            continue;
        }
        if (!allowed(c)) {
            // Where char is signed, a byte such as 0xE3 is negative and would be reported as a
            // control character without this cast.
            unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f) return Fail(error, "a control character in the " + std::string(what));
            if (u >= 0x80) return Fail(error, "a raw non-ASCII byte in the " + std::string(what));
            return Fail(error, "the character '" + std::string(1, c) + "' is not allowed in the " +
                                   std::string(what));
        }
    }
    return true;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text, std::size_t maxLength, std::string* error) {
    if (text.empty()) {
        Fail(error, "the address is empty");
        return std::nullopt;
    }
    // The limit is inclusive: a text of exactly maxLength bytes goes on.
    if (text.size() > maxLength) {
        Fail(error, "the address is longer than " + std::to_string(maxLength) + " bytes");
        return std::nullopt;
    }
    Url url;
    // The text is kept as it was given, case included; lowering applies to scheme_ and host_.
    url.text_ = std::string(text);

    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(text[0])) {
        Fail(error, "the address has no scheme");
        return std::nullopt;
    }
    // Starts at 1 because the first character was already checked to be a letter.
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!(IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.')) {
            Fail(error, "the address has no valid scheme");
            return std::nullopt;
        }
    }
    url.scheme_ = Lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment and the query split off first; neither may hold a second '#'.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        // The split is at the first '#', so a second one falls into the fragment, where CheckChars
        // refuses it.
        std::string_view fragment = rest.substr(hash + 1);
        if (!CheckChars(
                fragment, [](char c) { return IsPChar(c) || c == '/' || c == '?'; }, "fragment", error))
            return std::nullopt;
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (std::size_t q = rest.find('?'); q != std::string_view::npos) {
        // With the fragment gone, a '?' that belonged to it cannot split here: "a:b?c#d?e" gives
        // the query "c" and the fragment "d?e".
        std::string_view query = rest.substr(q + 1);
        if (!CheckChars(
                query, [](char c) { return IsPChar(c) || c == '/' || c == '?'; }, "query", error))
            return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, q);
    }

    // Without "//" there is no authority, and everything after the scheme is the path, as in
    // "a:/b".
    if (rest.substr(0, 2) == "//") {
        url.hasAuthority_ = true;
        rest = rest.substr(2);
        std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        std::string_view hostPort = authority;
        // The last '@' ends the user part. An earlier one stays in userinfo, where '@' is not
        // allowed.
        if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            std::string_view userinfo = authority.substr(0, at);
            if (!CheckChars(
                    userinfo, [](char c) { return IsUnreserved(c) || IsSubDelim(c) || c == ':'; },
                    "user part", error))
                return std::nullopt;
            hostPort = authority.substr(at + 1);
        }
        std::string_view host = hostPort;
        std::string_view port;
        // Brackets are handled first because the colons inside them do not start a port:
        // "[::1]:80" gives the host "[::1]" and the port "80".
        if (!hostPort.empty() && hostPort[0] == '[') {
            std::size_t close = hostPort.find(']');
            if (close == std::string_view::npos) {
                Fail(error, "an unclosed '[' in the host");
                return std::nullopt;
            }
            std::string_view inside = hostPort.substr(1, close - 1);
            if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                    return IsHex(c) || c == ':' || c == '.' || IsUnreserved(c) || IsSubDelim(c);
                })) {
                Fail(error, "a malformed bracketed host");
                return std::nullopt;
            }
            host = hostPort.substr(0, close + 1);
            std::string_view after = hostPort.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') {
                    Fail(error, "text after the bracketed host");
                    return std::nullopt;
                }
                port = after.substr(1);
            }
        } else if (std::size_t pc = hostPort.rfind(':'); pc != std::string_view::npos) {
            host = hostPort.substr(0, pc);
            port = hostPort.substr(pc + 1);
        }
        if (!std::all_of(port.begin(), port.end(), IsDigit) || port.size() > 5) {
            Fail(error, "a malformed port");
            return std::nullopt;
        }
        if (host.empty() || host[0] != '[') {
            if (!CheckChars(
                    host, [](char c) { return IsUnreserved(c) || IsSubDelim(c); }, "host", error))
                return std::nullopt;
        }
        url.host_ = Lower(host);
    }
    if (!CheckChars(
            rest, [](char c) { return IsPChar(c) || c == '/'; }, "path", error))
        return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

}  // namespace engine
