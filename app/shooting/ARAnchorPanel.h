#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace mirova {

// The start panel's button: usable only while a plane is under the aiming point.
class ARAnchorPanel : public engine::Component {
public:
    engine::Ref<engine::Button> startUIButton;
    engine::Ref<engine::CanvasGroup> startCanvasGroupButton;

    // No plane under the aiming point: the button is disabled and its group not interactable.
    void FindingPlane();
    // A plane under the aiming point: the button is enabled and its group interactable.
    void FoundPlane();

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
