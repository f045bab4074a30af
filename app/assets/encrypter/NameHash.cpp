/*
 * Turns UTF-8 text into UTF-16 units and hashes them in two lanes, even indexes into one and odd
 * into the other, merged at the end. The arithmetic is unsigned and wraps at 32 bits. Since the
 * results name files, a change to it or to the decoding would change those names.
 */
#include "app/assets/encrypter/NameHash.h"

#include <vector>

namespace Tumbra::Encrypter {

namespace {

std::vector<char16_t> ToUtf16(std::string_view s) {
    std::vector<char16_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The fallback: a bad lead byte, or one lacking its continuation bytes, gives U+FFFD and
        // is skipped alone, so decoding resumes at the next byte.
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
            // Overlong forms and encoded surrogates are replaced too, but len stays 3: E0 80 80
            // gives one U+FFFD, not three.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = (c & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits give 0xD83D, its lower ten 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

std::int32_t GetNameHash(std::string_view utf8) {
    const auto units = ToUtf16(utf8);
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    for (std::size_t i = 0;; i += 2) {
        if (i >= units.size() || units[i] == 0) break;
        // For "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381.
        h1 = (h1 * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        h2 = (h2 * 33u) ^ units[i + 1];
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string GetNameHashText(std::string_view utf8) { return std::to_string(GetNameHash(utf8)); }

}  // namespace Tumbra::Encrypter
