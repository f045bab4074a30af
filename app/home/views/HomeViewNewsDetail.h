/*
 * Holds the parts of the news detail panel and offers two calls to its owner: PrepareView to show
 * an item, and OnCloseButtonChanged to learn of the close push.
 */
#pragma once

#include "app/frame/api/News.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace mirova {

class GeneralDialogueButton;
class HyperLinkText;

// One news item in full. It always opens at the top of its text.
class HomeViewNewsDetail : public engine::Component {
public:
    engine::Ref<engine::Text> headerTitle;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> displayDate;
    engine::Ref<engine::Text> displayMessage;
    engine::Ref<engine::ScrollRect> scrollContent;
    engine::Ref<GeneralDialogueButton> closeButton;
    // Receives the same string as headerTitle.
    engine::Ref<engine::Text> newsType;
    engine::Ref<HyperLinkText> hyperLinkText;

    void PrepareView(const News& news);
    const engine::Subject<bool>& OnCloseButtonChanged();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Returned when closeButton is null, so callers get a valid stream to subscribe to.
    engine::Subject<bool> noCloseButton_;
};

}  // namespace mirova
