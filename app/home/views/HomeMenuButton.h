#pragma once

#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace mirova {

// One footer button: a look for "its menu is current" and one for "not", and
// a push stream. The control on its object (or `button`) pushes it.
class HomeMenuButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::GameObject> unSelectedObject;
    engine::Ref<engine::Button> button;

    const engine::Subject<bool>& OnButtonChanged() { return pushButtonSubject.Get(); }
    void PushButton() { pushButtonSubject.Emit(true); }
    void Prepare(bool isSelected);

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushButtonSubject;
};

}  // namespace mirova
