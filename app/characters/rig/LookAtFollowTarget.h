#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace mirova {

// Keeps its object looking at a point above a target (world up as up), after
// each frame's movement.
class LookAtFollowTarget : public engine::Component {
public:
    glm::vec3 lookOffset{0, 1, 0};
    engine::Ref<engine::Transform> targetTransform;

    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
