/*
 * Checks replies from the API before their values are used, and throws ApiReply::Error with a text
 * that names the key at fault.
 */
#include "app/frame/api/ApiReply.h"

#include <limits>

namespace mirova {

nlohmann::json ApiReply::ParseObject(const std::optional<std::string>& text) {
    if (!text || text->empty()) throw Error("the reply is empty");
    // With the parser's exceptions turned off, bad JSON comes back as a discarded value, which can
    // then be reported as ApiReply::Error.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) throw Error("the reply is not JSON");
    if (!j.is_object()) throw Error("the reply is not a JSON object");
    return j;
}

std::string ApiReply::String(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw Error("'" + std::string(key) + "' is not a string");
    return it->get<std::string>();
}

// A missing key, null and "" all fail here, because String turns the first two into "".
std::string ApiReply::RequiredString(const nlohmann::json& object, std::string_view key) {
    std::string value = String(object, key);
    if (value.empty()) throw Error("'" + std::string(key) + "' is missing or empty");
    return value;
}

std::int32_t ApiReply::RequiredInt(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    // A number written as 1.0 is refused too, as the parser keeps it as a float.
    if (it == object.end() || !it->is_number_integer()) {
        throw Error("'" + std::string(key) + "' is missing or not an integer");
    }
    // Read as 64 bits so that the range is tested before narrowing: 2147483648 throws instead of
    // turning negative.
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        throw Error("'" + std::string(key) + "' is out of range");
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace mirova
