#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace mirova {

// Reading the API's JSON replies, and calling the caller's actions. A reply that is not what
// the request expects throws ApiReply::Error; the client then reports it as the request's
// failure with the reply's status.
class ApiReply {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The body as a JSON object; an absent or empty body, bad JSON or anything but an object throws.
    static nlohmann::json ParseObject(const std::optional<std::string>& text);
    // A string member; missing or null reads as "", any other type throws.
    static std::string String(const nlohmann::json& object, std::string_view key);
    // A string member that must be there and not empty.
    static std::string RequiredString(const nlohmann::json& object, std::string_view key);
    // A 32-bit integer member that must be there.
    static std::int32_t RequiredInt(const nlohmann::json& object, std::string_view key);

    // Runs a caller's action (when there is one). Its failure is the caller's own: it is logged and
    // goes no further, so a request never reports it as its own failure or ends a second time.
    template <class F, class... A>
    static void Invoke(const char* what, const F& action, A&&... args) {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            if (!static_cast<bool>(action)) return;
        }
        try {
            action(std::forward<A>(args)...);
        } catch (const std::exception& e) {
            engine::Log::Error("api: the {} failed: {}", what, e.what());
        } catch (...) {
            engine::Log::Error("api: the {} failed", what);
        }
    }
};

}  // namespace mirova
