/*
 * Switches the news button between its read and unread looks by watching the news list property,
 * and publishes presses on its own stream. Prepare starts the watching, while Awake binds the
 * click, so presses work even without Prepare.
 */
#include "app/home/views/OpenNewsButton.h"

#include "app/frame/api/NewsForListViewList.h"
#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/rx/EveryValueChanged.h"

namespace mirova {

void OpenNewsButton::Prepare(const NewsListProperty& property) {
    engine::Ref<OpenNewsButton> self(this);
    const NewsListProperty* source = &property;
    engine::ObserveEveryValueChanged([source] { return source->Value(); }, this)
        .Subscribe([self](const std::shared_ptr<NewsForListViewList>& list) {
            if (auto* b = self.Get()) b->Show(list.get());
        })
        .AddTo(this);
}

void OpenNewsButton::Show(const NewsForListViewList* list) {
    // No list yet reads as nothing unread.
    const bool allRead = !list || list->HasAlreadyReadAllNews();
    // The two objects get opposite states: a list with one unread item hides allReadButton and
    // shows unReadButton.
    if (auto* o = allReadButton.Get()) o->SetActive(allRead);
    if (auto* o = unReadButton.Get()) o->SetActive(!allRead);
}

void OpenNewsButton::Awake() {
    // The fallback searches the children as well, and true asks for inactive ones to be included.
    if (!button)
        button = engine::Ref<engine::Button>(GetGameObject()->GetComponentInChildren<engine::Button>(true));
    BindClick(button, this, &OpenNewsButton::PushButton);
}

void OpenNewsButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("allReadButton", allReadButton);
    v.Field("unReadButton", unReadButton);
    v.Field("button", button);
}

}  // namespace mirova
