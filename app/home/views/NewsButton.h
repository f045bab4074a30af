#pragma once

#include <optional>

#include "app/frame/api/News.h"
#include "app/frame/api/NewsForListView.h"
#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// One row of the news list, made from its object template; the unread mark
// shows while the news is not read.
class NewsButton : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Home/Views/News/NewsButton";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> displayDate;
    engine::Ref<engine::Text> newsType;
    engine::Ref<engine::GameObject> newIcon;
    engine::Ref<engine::Button> button;

    // nullptr (with an error) when the template is missing or carries no row.
    static NewsButton* InstantiateAndPrepare(const NewsForListView& news, engine::Transform* parentTransform);

    void Prepare();
    void UpdateByNewsForListView(const NewsForListView& news);
    const engine::Subject<News>& OnButtonChanged() { return pushbuttonSubject.Get(); }
    void PushButton();
    const NewsForListView* GetNews() const { return news ? &*news : nullptr; }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<NewsForListView> news;
    LazySubject<News> pushbuttonSubject;
};

}  // namespace mirova
