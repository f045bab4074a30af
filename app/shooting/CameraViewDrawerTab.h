#pragma once

#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace mirova {

// One drawer tab with three looks: selected, not selected, and not selectable.
// A tab made unselectable keeps that look, and still publishes its presses.
class CameraViewDrawerTab : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::GameObject> unSelectedObject;
    engine::Ref<engine::GameObject> canNotSelectObject;
    // The tab's button, bound to PushButton.
    engine::Ref<engine::Button> button;
    bool canNotSelect = false;

    const engine::Subject<bool>& OnButtonChanged() { return pushButtonSubject.Get(); }
    void PushButton() { pushButtonSubject.Push(); }

    void Prepare(bool isSelected);
    void ToSelected();
    void ToUnSelected();
    void ToCanNotSelect();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void ShowOnly(engine::GameObject* look);

    PushStream pushButtonSubject;
};

}  // namespace mirova
