/*
 * Runs the shared sequence of a home panel state: event, close-button panel, PreparePanel,
 * AfterEvent, transition.
 */
#include "app/home/states/ShowHomePanelState.h"

#include "app/home/views/HomeCanvas.h"
#include "engine/core/Log.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova {

void ShowHomePanelState::OnStateBegin() {
    if (event_) engine::UiNavigator::Send(event_);
    if (auto* canvas = HomeCanvas::Instance(false)) {
        // A null getter leaves the registered panel alone, whereas a getter that returns null
        // passes that null on.
        if (panel_) canvas->SetActiveCloseButton(panel_(*canvas));
        PreparePanel(*canvas);
    } else if (panel_) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
    }
    AfterEvent();
    TransitionNextState();
}

}  // namespace mirova
