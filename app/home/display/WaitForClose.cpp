/*
 * Subscribes to the active panel's close button on entry and drops the subscription on exit, so
 * that a press made after leaving cannot move the graph.
 */
#include "app/home/display/WaitForClose.h"

#include "app/home/views/HomeCanvas.h"
#include "app/ui/ViewWithCloseButton.h"

namespace mirova {

void WaitForClose::OnStateBegin() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* view = canvas ? canvas->GetActiveCloseButton() : nullptr;
    if (!view) return;
    engine::Ref<WaitForClose> self(this);
    // Held by pointer because the lambda's captures are const, and so that copies of the callback
    // share one flag.
    auto done = std::make_shared<bool>(false);
    closeSubscription = view->OnCloseButtonChanged().Subscribe([self, done](const bool&) {
        // Only the first press moves on.
        if (*done) return;
        *done = true;
        if (auto* s = self.Get()) s->TransitionCloseButtonChanged();
    });
}

void WaitForClose::OnStateEnd() {
    closeSubscription.Dispose();
    closeSubscription = engine::Disposable();
}

}  // namespace mirova
