/*
 * Converts colours to and from text and reads them from JSON. Strings go through Parse, which
 * takes a known name or hex digits, while arrays give the channels directly.
 */
#include "engine/ui/Color.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    std::string_view name;
    Color color;
};
constexpr std::array<Named, 12> kNames{{
    {"white", Color::White()},
    {"black", Color::Black()},
    {"clear", Color::Clear()},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.64705884f, 0, 1}},
}};
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        // Names match exactly, so "Red" is not found.
        for (auto& n : kNames)
            if (n.name == text) return n.color;
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::array<int, 8> d{};
    // The length check comes before the loop because d has room for only eight digits.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        d[i] = HexDigit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Multiplying by 17 doubles the digit: F is 15 * 17 = 255, the same as FF, and 8 gives 136, or
    // 88.
    if (text.size() == 3) return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17);
    int a = text.size() == 8 ? d[6] * 16 + d[7] : 255;
    return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
}

std::string Color::ToHex() const {
    auto byte = [](float v) {
        // The clamp holds the byte to two hex digits, which the buffer size relies on: '#', eight
        // digits and the terminator make 10.
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        // Adding a half rounds to nearest: 0.5 becomes 128, written 80.
        return static_cast<unsigned>(v * 255.0f + 0.5f);
    };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldVisitor& fv) {
    if (j.is_string()) {
        auto c = Color::Parse(j.get<std::string>());
        // The next line dereferences c, so this relies on Fail not returning.
        if (!c) fv.Fail("not a colour: " + j.dump());
        v = *c;
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        fv.Fail("a colour is [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace engine
