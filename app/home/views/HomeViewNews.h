#pragma once

#include <memory>
#include <vector>

#include "app/frame/api/News.h"
#include "app/frame/api/NewsForListView.h"
#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace mirova {

class GeneralDialogueButton;
class NewsButton;
class NewsForListViewList;

// The news list panel. Its rows are built once; later lists only refresh the
// read marks of the rows they share a news id with.
class HomeViewNews : public engine::Component {
public:
    using NewsListProperty = engine::ReactiveProperty<std::shared_ptr<NewsForListViewList>>;

    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<GeneralDialogueButton> closeButton;

    // Builds the rows from `newsList` unless they exist, then follows the
    // property (checked once a frame; it must outlive the panel).
    void GenerateNewsListButton(const NewsForListViewList& newsList,
                                const NewsListProperty& newsListReactiveProperty);
    void UpdateButton(const NewsForListView& news);
    void PushButton(const News& news) { pushNewsSubject.Emit(news); }

    const engine::Subject<News>& OnNewsSelected() { return pushNewsSubject.Get(); }
    // The close button's own push stream.
    const engine::Subject<bool>& OnCloseButtonChanged();
    const std::vector<engine::Ref<NewsButton>>& GetList() const { return list; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<News> pushNewsSubject;
    std::vector<engine::Ref<NewsButton>> list;
    engine::Subject<bool> noCloseButton_;
};

}  // namespace mirova
