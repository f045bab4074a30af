/*
 * Shows the communication overlay and asks for the next state in the same call, without waiting a
 * frame.
 */
#include "app/frame/ShowCommunicationLoading.h"

#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/LoadingCanvases.h"
#include "app/ui/LoadingCanvas.h"

namespace mirova {

void ShowCommunicationLoading::OnStateBegin() {
    // A missing canvas skips only the animation; the navigator is still called.
    if (auto* overlay = LoadingCanvases::Communication()) overlay->StartAnimation();
    CommonUpperUiNavigator::ShowCommunicationLoading();
    TransitionNextState();
}

}  // namespace mirova
