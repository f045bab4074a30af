#pragma once

#include <string>

#include "app/frame/StatusCode.h"

namespace mirova {

// The older response envelope of the server API. The current client neither
// sends nor reads it; the error-message builders still accept it.
class ApiResponseBase {
public:
    struct ResponseContent {
        int statusCode = 0;
        int playfabErrorCode = 0;
        std::string message;
    };

    StatusCode statusCode = StatusCode::InstanceNone();
    ResponseContent responseContent;
};

}  // namespace mirova
