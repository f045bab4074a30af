/*
 * Parses the text of a JSON file and reads typed values out of it by key. ParseText yields the
 * document, and the other readers look a key up in an object taken from it. Refusals are thrown as
 * QrEventDataError, whose message names the key or the file.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/shooting/qr_event/QrEventDataError.h"
#include "app/shooting/qr_event/SerializableVector3.h"

// Field readers shared by the event list and the settings file: an absent or null key gives no
// value, a key of the wrong type refuses the whole file.
namespace mirova {

namespace qr_event_json {

using nlohmann::json;

inline json ParseText(std::string_view text, std::size_t limit, const char* what) {
    // Checked before parsing, so an oversized text costs no parse; a text of exactly limit bytes
    // passes.
    if (text.size() > limit) throw QrEventDataError(std::string(what) + ": file too large");
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw QrEventDataError(std::string(what) + ": not JSON");
    return doc;
}

inline std::optional<std::string> Text(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw QrEventDataError(std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}

inline std::optional<std::int32_t> Int32(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    // A number written with a fraction, such as 3.0, counts as floating point and is refused.
    if (!it->is_number_integer()) throw QrEventDataError(std::string("\"") + key + "\" is not an integer");
    const auto v = it->get<std::int64_t>();
    // 2147483647 passes, 2147483648 is refused, so the cast below cannot wrap.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw QrEventDataError(std::string("\"") + key + "\" is out of range");
    return static_cast<std::int32_t>(v);
}

// Unlike the optional readers, this gives 0 for an absent or null key.
inline float Float(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return 0.0f;
    if (!it->is_number()) throw QrEventDataError(std::string("\"") + key + "\" is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1.0e6)
        throw QrEventDataError(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(v);
}

inline std::optional<SerializableVector3> Vector(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    if (!it->is_object()) throw QrEventDataError(std::string("\"") + key + "\" is not an object");
    // {"Y": 1.5} gives (0, 1.5, 0).
    return SerializableVector3(Float(*it, "X"), Float(*it, "Y"), Float(*it, "Z"));
}

}  // namespace qr_event_json

}  // namespace mirova
