/*
 * Creates a news list row from a template, fills it from one news entry and publishes that news
 * when the row is clicked. The stored entry is the single source for both the display and the
 * click, so an update replaces it and then redraws.
 */
#include "app/home/views/NewsButton.h"

#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

namespace mirova {

NewsButton* NewsButton::InstantiateAndPrepare(const NewsForListView& news,
                                              engine::Transform* parentTransform) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the news row template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, parentTransform);
    auto* row = go ? go->GetComponent<NewsButton>() : nullptr;
    if (!row) {
        engine::Log::Error("the news row template \"{}\" has no NewsButton", TEMPLATE_PATH);
        // The copy already hangs under the parent, so it is destroyed here rather than left behind
        // as a stray object in the list.
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    // Has to be set before Prepare, which returns at once while no news is stored.
    row->news = news;
    row->Prepare();
    return row;
}

void NewsButton::Prepare() {
    if (!news) return;
    const News& n = news->GetNews();
    if (auto* t = title.Get()) t->SetText(n.Title);
    if (auto* t = displayDate.Get()) t->SetText(n.DisplayDate);
    if (auto* t = newsType.Get()) t->SetText(n.NewsType);
    if (auto* icon = newIcon.Get()) icon->SetActive(!news->AlreadyRead());
}

void NewsButton::UpdateByNewsForListView(const NewsForListView& value) {
    // Later clicks publish this new entry too, not the one the row was made with.
    news = value;
    Prepare();
}

void NewsButton::PushButton() {
    if (news) pushbuttonSubject.Emit(news->GetNews());
}

void NewsButton::Awake() {
    // An assigned button wins; the lookup on the row's own object is the fallback and has to come
    // before the binding.
    if (!button) button = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
    BindClick(button, this, &NewsButton::PushButton);
}

void NewsButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("title", title);
    v.Field("displayDate", displayDate);
    v.Field("newsType", newsType);
    v.Field("newIcon", newIcon);
    v.Field("button", button);
}

}  // namespace mirova
