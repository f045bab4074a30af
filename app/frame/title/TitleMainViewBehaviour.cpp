/*
 * Forwards clicks on the title screen's three buttons to the view's own push streams. VisitFields
 * exposes the references by name, and Awake ties each button to its push method, so a click and a
 * direct call to that method publish alike.
 */
#include "app/frame/title/TitleMainViewBehaviour.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void TitleMainViewBehaviour::VisitFields(engine::FieldVisitor& v) {
    v.Field("playerInformationView", playerInformationView);
    v.Field("titleLogoAnimator", titleLogoAnimator);
    v.Field("loginButton", loginButton);
    v.Field("supportButton", supportButton);
    v.Field("takeoverButton", takeoverButton);
}

void TitleMainViewBehaviour::Awake() {
    // The handlers capture a Ref and test it on each click, so one whose view no longer resolves
    // does nothing.
    engine::Ref<TitleMainViewBehaviour> self(this);
    BindButton(loginButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushLoginButton();
    });
    BindButton(supportButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSupportButton();
    });
    BindButton(takeoverButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushTakeoverButton();
    });
}

}  // namespace mirova
