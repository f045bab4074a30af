/*
 * Turns bytes into hex text and back, two digits per byte with the high half first. Empty input
 * gives empty output in both directions.
 */
#include "engine/crypto/Hex.h"

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

namespace {

// Gives 0 to 15, or -1 for any other character, which FromHex turns into an exception.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ToHex(ByteView bytes, HexCase letterCase) {
    const char* digits = letterCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.resize(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 3F splits into 3 and 15, giving "3f" or "3F".
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

Bytes FromHex(std::string_view text) {
    if (text.size() % 2 != 0) throw CryptoError("hex text has an odd number of digits");
    Bytes out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = DigitValue(text[2 * i]);
        const int lo = DigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw CryptoError("hex text holds a character that is not a digit");
        // "3f" gives 3 << 4 | 15 = 63.
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

}  // namespace engine::crypto
