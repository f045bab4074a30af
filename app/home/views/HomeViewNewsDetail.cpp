/*
 * Fills the detail panel from one news item and controls when its text can scroll. PrepareView
 * sets the texts, moves to the top and enables scrolling; the subscription made in Awake disables
 * it when the close button is pushed.
 */
#include "app/home/views/HomeViewNewsDetail.h"

#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/help/HyperLinkText.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mirova {

void HomeViewNewsDetail::PrepareView(const News& news) {
    // The header shows the news type, while the news title goes to the separate title text below.
    if (auto* t = headerTitle.Get()) t->SetText(news.NewsType);
    if (auto* t = title.Get()) t->SetText(news.Title);
    if (auto* t = displayDate.Get()) t->SetText(news.DisplayDate);
    if (auto* t = newsType.Get()) t->SetText(news.NewsType);
    // The link component takes the message when there is one; the plain text is the fallback, so
    // the message is set through one of them, not both.
    if (auto* link = hyperLinkText.Get())
        link->UpdateMessage(news.DisplayMessage);
    else if (auto* t = displayMessage.Get())
        t->SetText(news.DisplayMessage);
    if (auto* scroll = scrollContent.Get()) {
        // In vertical scrolling 1 is the top and 0 the bottom. Stopping the movement keeps a glide
        // left from the previous item from carrying the new text away.
        scroll->SetVerticalNormalizedPosition(1.0f);
        scroll->StopMovement();
        scroll->SetEnabled(true);
    }
    if (auto* t = displayMessage.Get()) t->GetTransform()->SetLocalPosition({0, 0, 0});
}

const engine::Subject<bool>& HomeViewNewsDetail::OnCloseButtonChanged() {
    if (auto* b = closeButton.Get()) return b->OnButtonPushed();
    return noCloseButton_;
}

void HomeViewNewsDetail::Awake() {
    // A closed detail stops scrolling; the next PrepareView turns it on again.
    auto* button = closeButton.Get();
    // With no close button there is no push to follow, so scrolling simply stays as PrepareView
    // left it.
    if (!button) return;
    engine::Ref<HomeViewNewsDetail> self(this);
    button->OnButtonPushed()
        .Subscribe([self](const bool&) {
            if (auto* v = self.Get())
                if (auto* scroll = v->scrollContent.Get()) scroll->SetEnabled(false);
        })
        .AddTo(this);
}

void HomeViewNewsDetail::VisitFields(engine::FieldVisitor& v) {
    v.Field("headerTitle", headerTitle);
    v.Field("title", title);
    v.Field("displayDate", displayDate);
    v.Field("displayMessage", displayMessage);
    v.Field("scrollContent", scrollContent);
    v.Field("closeButton", closeButton);
    v.Field("newsType", newsType);
    v.Field("hyperLinkText", hyperLinkText);
}

}  // namespace mirova
