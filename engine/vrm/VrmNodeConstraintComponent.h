#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

class Transform;

// A node that follows another (roll, aim or rotation), evaluated after
// animation and before spring bones. Rest rotations are taken when the
// model is built.
class VrmNodeConstraintComponent : public Component {
public:
    VrmConstraintType type = VrmConstraintType::Rotation;
    Ref<Transform> source;
    float weight = 1;
    int rollAxis = 0;
    glm::vec3 aimAxis{0, 0, 1};

    void CaptureRest();
    void Evaluate();
    void Awake() override;

private:
    glm::quat dstRest_{1, 0, 0, 0};
    glm::quat srcRest_{1, 0, 0, 0};
};

}  // namespace engine
