#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

// A 128-bit identifier. NewGuid makes a random one (version 4, RFC 4122 variant).
class Guid {
public:
    Guid() = default;
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    // Reads the standard form (8-4-4-4-12 hex digits, either case) or 32 digits without dashes.
    static std::optional<Guid> Parse(std::string_view text);

    // Standard text form, lower case: xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx.
    std::string ToString() const;
    // The 32 hexadecimal digits without dashes, lower case.
    std::string ToHexString() const;

    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    int Version() const { return bytes_[6] >> 4; }
    bool IsNil() const;

    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine::crypto
