#pragma once

#include <glm/glm.hpp>

#include "app/shooting/ar/IBlackOutLogic.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace mirova {

// Forbids a camera nearer than limitRange metres to the character,
// measured across the floor (heights ignored).
class CheckDistance : public IBlackOutLogic {
public:
    CheckDistance(engine::Transform* characterVrm, engine::Transform* cameraTransform, float limitRange);

    engine::Ref<engine::Transform> characterVrm;
    engine::Ref<engine::Transform> cameraTransform;
    glm::vec2 xzCharaPos{0.0f};
    glm::vec2 xzCameraPos{0.0f};
    float distance = 0.0f;
    float limitRange;

    bool Check() override;
};

}  // namespace mirova
