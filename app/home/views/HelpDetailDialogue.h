#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace mirova {

// A detail panel inside the help panel; it hides itself when it starts.
class HelpDetailDialogue : public engine::Component {
public:
    engine::Ref<engine::Text> dialogueTitleText;
    engine::Ref<engine::Text> dialogueMainText;
    engine::Ref<engine::Image> dialogueMainImage;
    engine::Ref<engine::ScrollRect> scrollRect;

    void Hide();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
