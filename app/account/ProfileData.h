#pragma once

#include <string>

namespace mirova::VellAccount {

// The userinfo reply.
struct ProfileData {
    std::string sub;
    std::string display_id;
    std::string name;
    std::string birthdate;
    std::string gender;
    std::string introduce;

    static ProfileData FromJson(const std::string& text);
    // Compact, the six members in this order.
    std::string ToJson() const;
};

}  // namespace mirova::VellAccount
