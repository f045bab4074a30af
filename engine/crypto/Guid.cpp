/*
 * Creates, reads and prints 128-bit identifiers held as 16 bytes in text order. Parse and ToString
 * mirror each other, and both leave the digit work to the hex helpers.
 */
#include "engine/crypto/Guid.h"

#include <algorithm>

#include "engine/crypto/Hex.h"
#include "engine/crypto/SecureRandom.h"

namespace engine::crypto {

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> b{};
    FillRandom(b);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    std::string digits;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
            // Rejects both a missing dash and a dash in the wrong place, so 36 characters always
            // leave 32 digits.
            if (dashPlace != (text[i] == '-')) return std::nullopt;
            if (!dashPlace) digits += text[i];
        }
    } else if (text.size() == 32) {
        digits = text;
    } else {
        return std::nullopt;
    }
    try {
        const auto raw = FromHex(digits);
        std::array<std::uint8_t, 16> b{};
        // Fits exactly, since both accepted lengths give 32 digits and so 16 bytes.
        std::copy(raw.begin(), raw.end(), b.begin());
        return Guid(b);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Guid::ToHexString() const { return ToHex(bytes_, HexCase::Lower); }

std::string Guid::ToString() const {
    const std::string h = ToHexString();
    // The offsets count digits without dashes, so they are 8, 12, 16 and 20, while Parse finds the
    // dashes at 8, 13, 18 and 23.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

bool Guid::IsNil() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t v) { return v == 0; });
}

}  // namespace engine::crypto
