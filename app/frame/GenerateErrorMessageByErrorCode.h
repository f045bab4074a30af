#pragma once

#include "app/frame/ErrorCode.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorSubCode.h"

namespace mirova {

// Error messages by code, queued for the error dialogue.
class GenerateErrorMessageByErrorCode {
public:
    static inline const char* const ERROR_MESSAGE_TITLE = "エラー";

    // Queues the code's message and sends "error" to the error target.
    static void Send(ErrorCode errorCode);
    static void GenerateAndEnqueue(ErrorCode errorCode);
    static ErrorMessage MakeErrorMessage(ErrorCode errorCode);
    // Code 0 gives the "unknown error" message; any other code the code's text.
    static ErrorMessage MakeErrorMessage(ErrorCode errorCode, const ErrorSubCode& errorSubCode);
};

}  // namespace mirova
