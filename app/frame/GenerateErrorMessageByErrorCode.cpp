/*
 * Turns an error code into a dialogue message, puts it on the queue held by CommonDataProvider and
 * then signals the error state. Send runs the whole path, while GenerateAndEnqueue stops after
 * queuing and sends no signal.
 */
#include "app/frame/GenerateErrorMessageByErrorCode.h"

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorCodeMessage.h"
#include "app/frame/ErrorStateSender.h"

namespace mirova {

void GenerateErrorMessageByErrorCode::Send(ErrorCode errorCode) {
    GenerateAndEnqueue(errorCode);
    // The message is queued first so that it is already waiting when the error target reacts to
    // the signal.
    ErrorStateSender::Instance().SendMessageError();
}

void GenerateErrorMessageByErrorCode::GenerateAndEnqueue(ErrorCode errorCode) {
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(MakeErrorMessage(errorCode));
}

ErrorMessage GenerateErrorMessageByErrorCode::MakeErrorMessage(ErrorCode errorCode) {
    return MakeErrorMessage(errorCode, ErrorSubCode::InstanceEmpty());
}

ErrorMessage GenerateErrorMessageByErrorCode::MakeErrorMessage(ErrorCode errorCode,
                                                               const ErrorSubCode& errorSubCode) {
    // Ok has no error text to look up, so it gets the normal message and the sub code is dropped.
    if (errorCode == ErrorCode::Ok) return ErrorMessage::InstanceForNormal();
    return ErrorMessage(ERROR_MESSAGE_TITLE, ErrorCodeMessage::GetValue(errorCode), errorCode, errorSubCode,
                        DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"));
}

}  // namespace mirova
