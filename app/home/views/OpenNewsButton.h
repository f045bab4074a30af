#pragma once

#include <memory>

#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace mirova {

class NewsForListViewList;

// The main panel's news button: drawn with the unread mark while any news is unread.
class OpenNewsButton : public engine::Component {
public:
    using NewsListProperty = engine::ReactiveProperty<std::shared_ptr<NewsForListViewList>>;

    engine::Ref<engine::GameObject> allReadButton;
    engine::Ref<engine::GameObject> unReadButton;
    engine::Ref<engine::Button> button;

    const engine::Subject<bool>& OnNewsButtonChanged() { return pushNewsButtonSubject.Get(); }
    void PushButton() { pushNewsButtonSubject.Emit(true); }
    // Follows the list (checked once a frame) while the button lives; the
    // property must outlive the button.
    void Prepare(const NewsListProperty& newsListReactiveProperty);

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Show(const NewsForListViewList* list);
    LazySubject<bool> pushNewsButtonSubject;
};

}  // namespace mirova
