/*
 * Builds complete error messages: the factories choose title, base text, code and a close button,
 * and the constructor joins text and codes once. Later readers get the finished string and need
 * not format anything.
 */
#include "app/frame/ErrorMessage.h"

#include <fmt/format.h>

#include "app/frame/ApiResponseBase.h"
#include "app/frame/ErrorCodeMessage.h"

namespace mirova {

namespace {
const char* const kCloseLabel = "閉じる";

// At least four digits, zero-padded; a negative code keeps its sign in front.
std::string FourDigits(int code) {
    // Widened first, so that negating the smallest int cannot overflow. The sign is written apart
    // from the padding: -5 gives "-0005", 7 gives "0007" and 12345 stays as it is.
    long long v = code;
    if (v < 0) return fmt::format("-{:04}", -v);
    return fmt::format("{:04}", v);
}

DialogueButtonData CloseButton() {
    return DialogueButtonData::InstanceForGeneralDialogueButton(kCloseLabel);
}
}  // namespace

// Members are initialised in declaration order, so message is built from the errorSubCode
// parameter before that parameter is moved away. Keep message declared ahead of errorSubCode.
ErrorMessage::ErrorMessage(std::string title, const std::string& baseMessage, ErrorCode errorCode,
                           ErrorSubCode errorSubCode, DialogueButtonData buttonData)
    : title(std::move(title)),
      message(GenerateMessage(baseMessage, errorCode, errorSubCode)),
      errorCode(errorCode),
      errorSubCode(std::move(errorSubCode)),
      buttonData(std::move(buttonData)) {}

std::string ErrorMessage::GenerateMessage(const std::string& baseMessage, ErrorCode errorCode,
                                          const ErrorSubCode& errorSubCode) {
    // Code 1001 with sub-code "24102-500" ends the text in "1001-24102-500"; with an empty
    // sub-code it ends in "1001".
    std::string text = baseMessage + "\nステータスコード:" + FourDigits(ToInt(errorCode));
    if (!errorSubCode.IsEmpty()) text += "-" + errorSubCode.GetValue();
    return text;
}

ErrorMessage ErrorMessage::InstanceForDefault() {
    return ErrorMessage("エラー", "エラーが発生しました。", ErrorCode::EmptyError,
                        ErrorSubCode::InstanceEmpty(), CloseButton());
}

// Carries code Ok, so its status line shows 0000, whereas the default message shows 0001.
ErrorMessage ErrorMessage::InstanceForNormal() {
    return ErrorMessage("エラー", "不明なエラーが発生しました", ErrorCode::Ok, ErrorSubCode::InstanceEmpty(),
                        CloseButton());
}

// The server's text becomes part of a new string, so the response need not outlive the message.
ErrorMessage ErrorMessage::InstanceForMaintenance(const ApiResponseBase& response) {
    return ErrorMessage("メンテナンス", response.responseContent.message, ErrorCode::Maintenance,
                        ErrorSubCode::InstanceEmpty(), CloseButton());
}

ErrorMessage ErrorMessage::InstanceByErrorCode(ErrorCode errorCode,
                                               std::optional<ErrorSubCode> errorSubCode) {
    return ErrorMessage("エラー", ErrorCodeMessage::GetValue(errorCode), errorCode,
                        errorSubCode ? *errorSubCode : ErrorSubCode::InstanceEmpty(), CloseButton());
}

}  // namespace mirova
