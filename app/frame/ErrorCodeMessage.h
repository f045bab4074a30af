#pragma once

#include <map>
#include <string>

#include "app/frame/ErrorCode.h"

namespace mirova {

// The user-facing text of each error code.
class ErrorCodeMessage {
public:
    static inline const std::string DEFAULT_MESSAGE = "エラーが発生しました。";

    // The code's text, or DEFAULT_MESSAGE for a code without one.
    static const std::string& GetValue(ErrorCode code);

    static const std::map<ErrorCode, std::string>& ErrorMessageDic();
};

}  // namespace mirova
