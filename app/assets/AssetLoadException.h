#pragma once

#include <stdexcept>
#include <string>

#include "app/frame/ErrorCode.h"

namespace mirova {

// Why a load ended without its object: handed to a loader's error callback
// (never thrown at the caller). The code is the one the error dialogue shows:
// WebRequestNetworkError (1001) for a failed download, Unknown (9999) otherwise.
class AssetLoadException : public std::runtime_error {
public:
    AssetLoadException(ErrorCode code, const std::string& message)
        : std::runtime_error(message), code(code) {}
    ErrorCode GetErrorCode() const { return code; }

private:
    ErrorCode code;
};

}  // namespace mirova
