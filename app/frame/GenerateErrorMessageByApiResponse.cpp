/*
 * Turns a response into an error message and queues it. A response that is not an error still
 * yields the default message, so each call queues one.
 */
#include "app/frame/GenerateErrorMessageByApiResponse.h"

#include "app/frame/ApiResponseBase.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

void GenerateErrorMessageByApiResponse::GenerateAndEnqueue(const ApiResponseBase& apiResponse) {
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(MakeErrorMessage(apiResponse));
}

ErrorMessage GenerateErrorMessageByApiResponse::MakeErrorMessage(const ApiResponseBase& apiResponse) {
    if (!apiResponse.statusCode.IsError()) return ErrorMessage::InstanceForDefault();
    // The constructor adds the status line, so the server's text is followed by code 0001 and no
    // sub-code.
    return ErrorMessage("エラー", apiResponse.responseContent.message, ErrorCode::EmptyError,
                        ErrorSubCode::InstanceEmpty(),
                        DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"));
}

}  // namespace mirova
