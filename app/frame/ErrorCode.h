#pragma once

#include <cstdint>

namespace mirova {

// The codes a failure shown to the user carries. Raised by the app: 1 (the
// default message), 101 (maintenance), 1001, 1002 and 9999; the others are
// defined for completeness.
enum class ErrorCode : std::int32_t {
    Ok = 0,
    EmptyError = 1,
    Maintenance = 101,
    IsNeedUpdate = 102,
    WebRequestNetworkError = 1001,
    WebRequestHttpError = 1002,
    WebRequestOtherError = 1099,
    SignInWithAppleFailed = 4001,
    SignInWithGoogleFailed = 4002,
    SignInCustomIdFailed = 4003,
    Unknown = 9999,
};

inline int ToInt(ErrorCode code) {
    return static_cast<int>(code);
}

}  // namespace mirova
