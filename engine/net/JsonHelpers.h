#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine::net {

// JSON that does not have the shape a reader expects, or a date-time that cannot be read.
// The text names the field ("field 'user': field 'created_at': ...").
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "characterId" -> "character_id", "imageURL" -> "image_url", "HTTPServer" -> "http_server".
std::string ToSnakeCase(std::string_view name);
// "character_id" -> "characterId".
std::string ToCamelCase(std::string_view name);

// ISO 8601 / RFC 3339 date-times: "2024-03-05T12:34:56Z", "2024-03-05T21:34:56+09:00",
// "2024-03-05 21:34:56.250+0900", "2024-03-05T21:34+09". A fraction of a second is dropped.
// Without a zone ("2024-03-05T12:34:56", or a date alone) the text is refused unless an offset to
// assume is given. A second of 60 (a leap second) reads as the first second of the next minute.
std::chrono::sys_seconds ParseIsoDateTime(std::string_view text);
std::chrono::sys_seconds ParseIsoDateTime(std::string_view text, std::chrono::minutes assumedOffset);
// "2024-03-05T12:34:56Z", or with the offset: "2024-03-05T21:34:56+09:00". Years 0 to 9999.
std::string FormatIsoDateTime(std::chrono::sys_seconds time,
                              std::chrono::minutes offset = std::chrono::minutes(0));

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// nlohmann's messages start with "[json.exception.type_error.302] "; the rest is the useful part.
std::string Plain(const std::exception& e);
[[noreturn]] void ThrowNotAnObject(const nlohmann::json& j);
}  // namespace detail

// Reads object[key] into `out`. A missing key is an error, unless `out` is a std::optional,
// which then reads a missing key or null as nullopt. Errors name the field.
template <class T>
void ReadField(const nlohmann::json& object, std::string_view key, T& out) {
    if (!object.is_object()) detail::ThrowNotAnObject(object);
    const auto it = object.find(std::string(key));
    if constexpr (!detail::IsOptional<T>::value) {
        if (it == object.end()) throw JsonError("missing field '" + std::string(key) + "'");
    }
    try {
        if constexpr (detail::IsOptional<T>::value) {
            if (it == object.end() || it->is_null()) {
                out.reset();
            } else {
                out = it->template get<typename T::value_type>();
            }
        } else {
            it->get_to(out);
        }
    } catch (const nlohmann::json::exception& e) {
        throw JsonError("field '" + std::string(key) + "': " + detail::Plain(e));
    } catch (const JsonError& e) {
        throw JsonError("field '" + std::string(key) + "': " + e.what());
    }
}

template <class T>
T GetField(const nlohmann::json& object, std::string_view key) {
    T out{};
    ReadField(object, key, out);
    return out;
}

template <class T>
std::optional<T> GetOptionalField(const nlohmann::json& object, std::string_view key) {
    std::optional<T> out;
    ReadField(object, key, out);
    return out;
}

// Writes object[key]; a std::optional without a value is left out.
template <class T>
void WriteField(nlohmann::json& object, std::string_view key, const T& value) {
    if constexpr (detail::IsOptional<T>::value) {
        if (value) object[std::string(key)] = *value;
    } else {
        object[std::string(key)] = value;
    }
}

// Parses text as JSON, with the parser's complaint as a JsonError.
nlohmann::json ParseJson(std::string_view text);

}  // namespace engine::net

// Date-times as ISO 8601 strings in JSON: a std::chrono::sys_seconds field reads "…Z" or
// "…+09:00" and writes UTC "…Z".
template <>
struct nlohmann::adl_serializer<std::chrono::sys_seconds> {
    static void to_json(nlohmann::json& j, const std::chrono::sys_seconds& t) {
        j = engine::net::FormatIsoDateTime(t);
    }
    static void from_json(const nlohmann::json& j, std::chrono::sys_seconds& t) {
        if (!j.is_string())
            throw engine::net::JsonError(std::string("expected a date-time string, got ") + j.type_name());
        t = engine::net::ParseIsoDateTime(j.get_ref<const std::string&>());
    }
};

#define ENGINE_JSON_SNAKE_TO(field)                                         \
    {                                                                       \
        static const std::string key = ::engine::net::ToSnakeCase(#field);  \
        ::engine::net::WriteField(engine_json_j, key, engine_json_t.field); \
    }
#define ENGINE_JSON_SNAKE_FROM(field)                                      \
    {                                                                      \
        static const std::string key = ::engine::net::ToSnakeCase(#field); \
        ::engine::net::ReadField(engine_json_j, key, engine_json_t.field); \
    }

// Maps a struct's camelCase members to snake_case JSON keys (characterId <-> "character_id"),
// beside the type in its namespace:
//   struct News { int newsId; std::string title; std::optional<std::chrono::sys_seconds> openAt; };
//   ENGINE_JSON_SNAKE_CASE(News, newsId, title, openAt)
// Every plain member must be present when reading; std::optional members may be missing or null.
#define ENGINE_JSON_SNAKE_CASE(Type, ...)                                              \
    inline void to_json(nlohmann::json& engine_json_j, const Type& engine_json_t) {    \
        engine_json_j = nlohmann::json::object();                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_SNAKE_TO, __VA_ARGS__))   \
    }                                                                                  \
    inline void from_json(const nlohmann::json& engine_json_j, Type& engine_json_t) {  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_SNAKE_FROM, __VA_ARGS__)) \
    }
