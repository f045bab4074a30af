#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace mirova {

// Moves its object at a constant velocity (units per second, world axes).
class Movement : public engine::Component {
public:
    glm::vec3 movementVector{0.0f};

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
