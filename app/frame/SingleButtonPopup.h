#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UiPopup;
}

namespace mirova {

// A popup with one button: a push hides the popup, then runs the stored action.
class SingleButtonPopup : public engine::Component {
public:
    engine::Ref<engine::UiPopup> uiPopup;
    std::function<void()> pushButtonAction;

    void SetPushButtonAction(std::function<void()> action) { pushButtonAction = std::move(action); }
    void PushButton();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
