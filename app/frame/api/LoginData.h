#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace mirova {

// The reply of the anonymous-user request.
struct LoginData {
    std::string message;
    std::string login_id;
    std::string login_token;

    static LoginData FromJson(const nlohmann::json& j);
};

}  // namespace mirova
