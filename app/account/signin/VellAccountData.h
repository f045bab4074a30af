#pragma once

#include <string>

namespace mirova {

// What a sign-in hands to the account link: the ID token as received, and the key set and profile
// as compact JSON. They go unchanged to the server.
struct VellAccountData {
    std::string id_token;
    std::string jwks;
    std::string user_info;
};

}  // namespace mirova
