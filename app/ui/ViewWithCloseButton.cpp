/*
 * Turns presses of a bound button into a stream that is made on first request; presses before that
 * are dropped.
 */
#include "app/ui/ViewWithCloseButton.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

const engine::Subject<bool>& ViewWithCloseButton::OnCloseButtonChanged() {
    if (!pushCloseButtonSubject) pushCloseButtonSubject.emplace();
    return *pushCloseButtonSubject;
}

void ViewWithCloseButton::PushCloseButton() {
    if (pushCloseButtonSubject) pushCloseButtonSubject->OnNext(true);
}

void ViewWithCloseButton::Start() {
    auto* button = closeButton.Get();
    if (!button) return;
    engine::Ref<ViewWithCloseButton> self(this);
    // The handler keeps a Ref and tests it at each press, so a press after the view is gone does
    // nothing.
    button->OnButtonPushed()
        .Subscribe([self](const bool&) {
            if (auto* view = self.Get()) view->PushCloseButton();
        })
        .AddTo(button);
}

void ViewWithCloseButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("closeButton", closeButton);
}

}  // namespace mirova
