/*
 * Forwards clicks on the support page's buttons to the view's push streams, from which the state
 * listening on that page takes them.
 */
#include "app/frame/title/TitleSupportView.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void TitleSupportView::VisitFields(engine::FieldVisitor& v) {
    v.Field("backButton", backButton);
    v.Field("inquireButton", inquireButton);
    v.Field("deleteCacheButton", deleteCacheButton);
}

void TitleSupportView::Awake() {
    // Each handler resolves this Ref at click time, so a click that outlives the view is dropped
    // instead of reaching a stale pointer.
    engine::Ref<TitleSupportView> self(this);
    BindButton(backButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushBackButton();
    });
    BindButton(inquireButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushInquireButton();
    });
    BindButton(deleteCacheButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushDeleteCacheButton();
    });
}

}  // namespace mirova
