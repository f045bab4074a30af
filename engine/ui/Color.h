#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // "#RGB", "#RRGGBB", "#RRGGBBAA" or one of a few names ("white", "red", ...);
    // nothing for anything else.
    static std::optional<Color> Parse(std::string_view text);
    // "#RRGGBBAA".
    std::string ToHex() const;

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

// Authored as [r, g, b] / [r, g, b, a] or as a "#RRGGBB[AA]" string.
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& v, FieldVisitor& fv);
    static nlohmann::json Write(const Color& v, FieldVisitor&) { return {v.r, v.g, v.b, v.a}; }
};

}  // namespace engine
