#pragma once

#include <optional>
#include <string>

#include "app/frame/ErrorCode.h"
#include "app/frame/ErrorSubCode.h"
#include "app/ui/DialogueButtonData.h"

namespace mirova {

class ApiResponseBase;

// A failure shown to the user: title, the complete text (built once, with the
// status-code line), the code, the sub-code and the dialogue's button.
class ErrorMessage {
public:
    ErrorMessage(std::string title, const std::string& baseMessage, ErrorCode errorCode,
                 ErrorSubCode errorSubCode, DialogueButtonData buttonData);

    // baseMessage + "\nステータスコード:" + the code as at least four digits
    // + ("-" + sub-code, when there is one).
    static std::string GenerateMessage(const std::string& baseMessage, ErrorCode errorCode,
                                       const ErrorSubCode& errorSubCode);

    static ErrorMessage InstanceForDefault();
    static ErrorMessage InstanceForNormal();
    static ErrorMessage InstanceForMaintenance(const ApiResponseBase& response);
    // No sub-code means an empty one.
    static ErrorMessage InstanceByErrorCode(ErrorCode errorCode,
                                            std::optional<ErrorSubCode> errorSubCode = {});

    const std::string& GetTitle() const { return title; }
    const std::string& GetMessage() const { return message; }
    ErrorCode GetErrorCode() const { return errorCode; }
    const ErrorSubCode& GetErrorSubCode() const { return errorSubCode; }
    const DialogueButtonData& GetDialogueButtonData() const { return buttonData; }

private:
    std::string title;
    std::string message;
    ErrorCode errorCode;
    ErrorSubCode errorSubCode;
    DialogueButtonData buttonData;
};

}  // namespace mirova
