#pragma once

#include <cstdint>
#include <string>

namespace mirova {

// The request numbers that request states put in front of the HTTP status in an error's
// sub-code ("24102-500").
enum class MirovaWebApiSubCode : std::int32_t {
    GetProvisioning = 24001,
    GetCharacterAssets = 24101,
    GetCharacters = 24102,
    GetHome = 24103,
    Login = 24201,
    CreateUser = 24202,
    Anonymous = 24203,
    ShopInfoList = 24301,
    MaterialExchange = 24304,
};

inline int ToInt(MirovaWebApiSubCode code) {
    return static_cast<int>(code);
}
// "24102-500": the request number, "-" and the response code.
inline std::string MakeSubCodeText(MirovaWebApiSubCode code, std::int64_t responseCode) {
    return std::to_string(ToInt(code)) + "-" + std::to_string(responseCode);
}

}  // namespace mirova
