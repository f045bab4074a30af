/*
 * Sends the hide event, stops the animation of each overlay that exists, and moves on within the
 * same call.
 */
#include "app/frame/HideLoading.h"

#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/LoadingCanvases.h"
#include "app/ui/LoadingCanvas.h"

namespace mirova {

void HideLoading::OnStateBegin() {
    CommonUpperUiNavigator::HideLoading();
    // A lookup may give nullptr, so absent overlays are skipped.
    for (auto* overlay :
         {LoadingCanvases::Loading(), LoadingCanvases::Simple(), LoadingCanvases::Communication()})
        if (overlay) overlay->StopAnimation();
    TransitionNextState();
}

}  // namespace mirova
