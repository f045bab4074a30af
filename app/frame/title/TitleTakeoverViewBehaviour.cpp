/*
 * Publishes clicks on the takeover page's single button through the view's push stream.
 */
#include "app/frame/title/TitleTakeoverViewBehaviour.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void TitleTakeoverViewBehaviour::VisitFields(engine::FieldVisitor& v) {
    v.Field("mainButton", mainButton);
}

void TitleTakeoverViewBehaviour::Awake() {
    // Held as a Ref so that the handler can find the view gone and skip the push.
    engine::Ref<TitleTakeoverViewBehaviour> self(this);
    BindButton(mainButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushMainButton();
    });
}

}  // namespace mirova
