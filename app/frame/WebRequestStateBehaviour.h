#pragma once

#include "app/frame/ErrorMessage.h"
#include "app/frame/StatusCode.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Base of a scene-flow state that sends a server request: a success link, a
// retry link and the app's routing of request errors. A network error (1001)
// offers "タイトルへ" and "リトライ"; any other error is queued and shown by
// the error target's graph. The state itself stays current in both cases.
class WebRequestStateBehaviour : public engine::State {
public:
    engine::StateLink retryToState{this, "retryToState"};
    engine::StateLink successToState{this, "successToState"};
    StatusCode statusCode = StatusCode::InstanceNone();

    // Sets the status to None. Derived states may call it before sending, or
    // send without it (their status is then set only by their result).
    void OnStateBegin() override;

    // Sends (or sends again) the state's request; empty here.
    virtual void TryWebRequest() {}

    // Follows the success link, only when the status says Success.
    void TransitionSuccessStateForApi();
    // The error callback of derived request states.
    void ErrorAction(const ErrorMessage& errorMessage);
    void TransitionFailStateForHttpError();
    void TransitionFailStateForNetworkError();
    void TransitionFailState();

    void MakeErrorMessageWithRetry(const ErrorMessage& errorMessage);
    void TransitionTitle();
    void RetryWebRequest();

private:
    void EnqueueAndSendError(ErrorCode code);
};

}  // namespace mirova
