#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace mirova {

// Puts the shop panel into the home canvas's Shop slot when the home scene loads. The canvas
// template only holds the empty slot, so the home panels can be built without the shop's classes;
// the slot stays the object the canvas's navigation shows and hides.
class HomeViewShopPlacement : public engine::Component {
public:
    engine::Ref<engine::Template> panelTemplate;
    engine::Ref<engine::GameObject> slot;

    // The panel made in the slot, or null before Awake or when the slot or template was missing.
    engine::GameObject* GetPanel() const { return panel.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    engine::Ref<engine::GameObject> panel;
};

}  // namespace mirova
