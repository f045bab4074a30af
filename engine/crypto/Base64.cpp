/*
 * Converts bytes to base64 text and back. The four public functions only choose an alphabet and,
 * for encoding, whether to pad; Encode and Decode do the work for both variants.
 */
#include "engine/crypto/Base64.h"

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Encode(ByteView bytes, std::string_view alphabet, bool pad) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes reserve 8. Without padding this is an
    // upper bound.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read out as four 6-bit indexes from the top: 4D 61 6E gives
        // 19, 22, 5, 46, which is "TWFu".
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: a single 4D gives indexes 19 and 16, so "TQ", plus
        // "==" when padded.
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        if (rest == 2) out += alphabet[v >> 6 & 63];
        if (pad) out.append(rest == 1 ? "==" : "=");
    }
    return out;
}

Bytes Decode(std::string_view text, std::string_view alphabet) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // One character beyond a group of four holds 6 bits, too few for a byte.
    if (text.size() % 4 == 1) throw CryptoError("base64 text has an impossible length");
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const auto pos = alphabet.find(c);
        if (pos == std::string_view::npos) throw CryptoError("base64 text holds a character outside its alphabet");
        acc = (acc << 6) | static_cast<std::uint32_t>(pos);
        bits += 6;
        // acc holds fewer than 8 bits between rounds. For "TQ" it reaches 1232 with 12 bits,
        // yields 1232 >> 4 = 77 (4D) and keeps 4 bits, which are dropped at the end.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

}  // namespace

std::string Base64Encode(ByteView bytes) { return Encode(bytes, kStandard, true); }
std::string Base64UrlEncode(ByteView bytes) { return Encode(bytes, kUrl, false); }
Bytes Base64Decode(std::string_view text) { return Decode(text, kStandard); }
Bytes Base64UrlDecode(std::string_view text) { return Decode(text, kUrl); }

}  // namespace engine::crypto
