/*
 * Declares the support page's view, which keeps one push stream beside each button. A click runs
 * the matching Push method, and subscribers receive it through the matching getter.
 */
#pragma once

#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The support page: back, the inquiry page and clearing the cache, published as streams.
class TitleSupportView : public engine::Component {
public:
    // These must be set before Awake runs, since it binds them.
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> inquireButton;
    engine::Ref<engine::Button> deleteCacheButton;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    // The getters return references into this view's own streams, so a caller must not keep one
    // beyond the view.
    const engine::Subject<bool>& OnBackButtonChanged() { return pushBackButtonSubject.Get(); }
    const engine::Subject<bool>& OnInquireButtonChanged() { return pushInquireButtonSubject.Get(); }
    const engine::Subject<bool>& OnDeleteCacheButtonChanged() { return pushDeleteCacheButtonSubject.Get(); }
    void PushBackButton() { pushBackButtonSubject.Push(); }
    void PushInquireButton() { pushInquireButtonSubject.Push(); }
    void PushDeleteCacheButton() { pushDeleteCacheButtonSubject.Push(); }

private:
    PushStream pushBackButtonSubject;
    PushStream pushInquireButtonSubject;
    PushStream pushDeleteCacheButtonSubject;
};

}  // namespace mirova
