#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace mirova {

// Sets its canvas scaler to match the height on screens wider than the base
// ratio (9:16) and the width otherwise. Writes only when the screen's ratio
// changed.
class CanvasFitter : public engine::Component {
public:
    glm::vec2 baseAspectRatio{9, 16};

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Apply();

    glm::vec2 _currentAspectRatio{0, 0};
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::CanvasScaler> scaler_;
};

}  // namespace mirova
