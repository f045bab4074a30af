#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Text;
}

namespace mirova {

// A rich text whose link under the pointer opens in the system browser when pressed.
class HyperLinkText : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::Text> _textMessage;

    void UpdateMessage(const std::string& message);
    void OnPointerDown(engine::PointerEventData& e) override;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
