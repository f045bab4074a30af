/*
 * Builds the news rows from the first list, then watches a property for newer lists and passes
 * their items to the rows already there. A click on a row arrives through the row's stream and is
 * published again on the panel's own stream, so listeners need not know the rows.
 */
#include "app/home/views/HomeViewNews.h"

#include "app/frame/api/NewsForListViewList.h"
#include "app/home/views/NewsButton.h"
#include "app/ui/GeneralDialogueButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/rx/EveryValueChanged.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void HomeViewNews::GenerateNewsListButton(const NewsForListViewList& newsList,
                                          const NewsListProperty& property) {
    // Existing rows also mean the property is already being watched, so returning here avoids a
    // second subscription.
    if (!list.empty()) return;
    engine::Ref<HomeViewNews> self(this);
    for (const auto& news : newsList.GetList()) {
        auto* row = NewsButton::InstantiateAndPrepare(
            news, scrollContent ? scrollContent->GetTransform() : GetTransform());
        // A row that could not be made is left out, and the remaining news items still get theirs.
        if (!row) continue;
        row->OnButtonChanged()
            .Subscribe([self](const News& n) {
                // The panel is looked up through its reference at each press, and nothing is
                // published if it is gone.
                if (auto* v = self.Get()) v->PushButton(n);
            })
            .AddTo(this);
        list.emplace_back(row);
    }
    const NewsListProperty* source = &property;
    engine::ObserveEveryValueChanged([source] { return source->Value(); }, this)
        .Subscribe([self](const std::shared_ptr<NewsForListViewList>& value) {
            auto* v = self.Get();
            if (!v || !value) return;
            for (const auto& item : value->GetList()) v->UpdateButton(item);
        })
        .AddTo(this);
}

// Stops at the first matching row. With rows for A and B, a new list holding B and C refreshes B
// and ignores C.
void HomeViewNews::UpdateButton(const NewsForListView& news) {
    for (auto& ref : list) {
        auto* row = ref.Get();
        if (row && row->GetNews() && row->GetNews()->IsSame(news)) {
            row->UpdateByNewsForListView(news);
            return;
        }
    }
}

const engine::Subject<bool>& HomeViewNews::OnCloseButtonChanged() {
    // A panel without its close button has a stream that never fires.
    if (auto* b = closeButton.Get()) return b->OnButtonPushed();
    return noCloseButton_;
}

void HomeViewNews::VisitFields(engine::FieldVisitor& v) {
    v.Field("scrollContent", scrollContent);
    v.Field("closeButton", closeButton);
}

}  // namespace mirova
