/*
 * Turns clicks on the template's button control into values on a push stream. Awake links the
 * control to PushButton, which forwards to the stream until Retire completes it, and OnDestroy
 * drops the click link.
 */
#include "app/ui/DialogButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Button.h"

namespace mirova {

const engine::Subject<bool>& DialogButtonBase::OnButtonPushed() {
    if (!buttonPushSubject) buttonPushSubject.emplace();
    return *buttonPushSubject;
}

void DialogButtonBase::Awake() {
    // The template's button control reaches PushButton through its click stream.
    if (auto* button = GetGameObject()->GetComponentInChildren<engine::Button>(true)) {
        // The callback looks the button up through this reference on each click, so a click after
        // the button is gone does nothing.
        engine::Ref<DialogButtonBase> self(this);
        clickSubscription_ = button->OnClick().Subscribe([self](const engine::Unit&) {
            if (auto* b = self.Get()) b->PushButton();
        });
    }
}

void DialogButtonBase::OnDestroy() {
    clickSubscription_.Dispose();
}

void DialogButtonBase::SetInteractable(bool isInteractable) {
    if (auto* button = GetGameObject()->GetComponentInChildren<engine::Button>(true))
        button->SetInteractable(isInteractable);
}

void DialogButtonBase::SetButtonType(bool) {}

void DialogButtonBase::PushButton(bool) {
    // With no stream made yet there is no subscriber, so the push is dropped and not kept for a
    // later one.
    if (retired_ || !buttonPushSubject) return;
    buttonPushSubject->OnNext(true);
}

void DialogButtonBase::Destroy() {
    engine::Destroy(GetGameObject());
}

void DialogButtonBase::Retire() {
    retired_ = true;
    // Ends every binding to this button at once.
    if (buttonPushSubject) buttonPushSubject->OnCompleted();
}

}  // namespace mirova
