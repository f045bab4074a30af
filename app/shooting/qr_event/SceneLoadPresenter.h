#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace mirova {

class SimpleLoadScene;

// Binds the scene's back button to its way out.
class SceneLoadPresenter : public engine::Component {
public:
    engine::Ref<mirova::SimpleLoadScene> SimpleLoadScene;
    engine::Ref<engine::Button> backButton;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace mirova
