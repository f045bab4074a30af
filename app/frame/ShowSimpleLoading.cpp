/*
 * Shows one of two overlays, chosen by a serialised flag, and requests the next state in the same
 * call.
 */
#include "app/frame/ShowSimpleLoading.h"

#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/LoadingCanvases.h"
#include "app/ui/LoadingCanvas.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void ShowSimpleLoading::VisitFields(engine::FieldVisitor& v) {
    // The text is the field's stored name and is separate from the member's name.
    v.Field("isCommunication", isCommunication);
}

void ShowSimpleLoading::OnStateBegin() {
    if (isCommunication) {
        // In both branches a missing canvas skips only the animation; the navigator call and the
        // transition still happen.
        if (auto* overlay = LoadingCanvases::Communication()) overlay->StartAnimation();
        CommonUpperUiNavigator::ShowCommunicationLoading();
    } else {
        if (auto* overlay = LoadingCanvases::Simple()) overlay->StartAnimation();
        CommonUpperUiNavigator::ShowSimpleLoading();
    }
    TransitionNextState();
}

}  // namespace mirova
