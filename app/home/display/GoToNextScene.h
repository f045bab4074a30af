#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace mirova {

// A button that loads the scene named in the scene data.
class GoToNextScene : public engine::Component {
public:
    std::string sceneName;
    // The control whose clicks load the scene (this object's button when unset).
    engine::Ref<engine::Button> button;

    void OnClickGoToNextSceneButton();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
