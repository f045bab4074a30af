/*
 * Routes the outcome of a state's request. Success moves on through successToState, while a
 * failure either opens a retry dialogue on the spot or puts a message in the shared queue and then
 * signals the error target. The message is queued before the signal, so it is already there when
 * the target reacts.
 */
#include "app/frame/WebRequestStateBehaviour.h"

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void WebRequestStateBehaviour::OnStateBegin() {
    statusCode = StatusCode::InstanceNone();
}

void WebRequestStateBehaviour::TransitionSuccessStateForApi() {
    if (statusCode.IsSuccess()) Transition(successToState);
}

// Leaves statusCode as it was; a caller that wants Error there has to set it.
void WebRequestStateBehaviour::ErrorAction(const ErrorMessage& errorMessage) {
    if (errorMessage.GetErrorCode() == ErrorCode::WebRequestNetworkError) {
        MakeErrorMessageWithRetry(errorMessage);
        return;
    }
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(errorMessage);
    ErrorStateSender::Instance().SendMessageError();
}

// The Error status keeps a later TransitionSuccessStateForApi from following the success link.
void WebRequestStateBehaviour::EnqueueAndSendError(ErrorCode code) {
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(
        ErrorMessage::InstanceByErrorCode(code));
    statusCode = StatusCode::InstanceError();
    ErrorStateSender::Instance().SendMessageError();
}

void WebRequestStateBehaviour::TransitionFailStateForHttpError() {
    EnqueueAndSendError(ErrorCode::WebRequestHttpError);
}

// Goes straight to the queue, without the retry dialogue that ErrorAction gives for the same code.
void WebRequestStateBehaviour::TransitionFailStateForNetworkError() {
    EnqueueAndSendError(ErrorCode::WebRequestNetworkError);
}

// Sends the signal alone; neither the queue nor statusCode changes.
void WebRequestStateBehaviour::TransitionFailState() {
    ErrorStateSender::Instance().SendMessageError();
}

void WebRequestStateBehaviour::MakeErrorMessageWithRetry(const ErrorMessage& errorMessage) {
    // The buttons act on this state only while it still exists.
    engine::Ref<WebRequestStateBehaviour> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        errorMessage.GetTitle(), errorMessage.GetMessage(),
        DialogueButtonData::InstanceForGeneralDialogueButton("タイトルへ"),
        DialogueButtonData::InstanceForGeneralDialogueButton("リトライ"),
        [self] {
            if (auto* s = self.Get()) s->TransitionTitle();
        },
        [self] {
            if (auto* s = self.Get()) s->RetryWebRequest();
        },
        GetGameObject());
}

void WebRequestStateBehaviour::TransitionTitle() {
    ErrorStateSender::Instance().ToTitle();
}

// A target id of 0 means that no retry link is connected, and the request is then sent again from
// within this state. A derived state without that link must override TryWebRequest, or the retry
// button does nothing.
void WebRequestStateBehaviour::RetryWebRequest() {
    if (retryToState.TargetId() != 0) {
        Transition(retryToState);
    } else {
        TryWebRequest();
    }
}

}  // namespace mirova
