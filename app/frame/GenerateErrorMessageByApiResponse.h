#pragma once

#include "app/frame/ErrorMessage.h"

namespace mirova {

class ApiResponseBase;

// Error messages from the older response envelope.
class GenerateErrorMessageByApiResponse {
public:
    // Queues MakeErrorMessage(apiResponse) in the shared queue; sends no trigger.
    static void GenerateAndEnqueue(const ApiResponseBase& apiResponse);
    // The default message unless the response says Error (500); then the
    // server's own text with code 1.
    static ErrorMessage MakeErrorMessage(const ApiResponseBase& apiResponse);
};

}  // namespace mirova
