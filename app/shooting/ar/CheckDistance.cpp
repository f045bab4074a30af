/*
 * Compares the floor distance between character and camera with a limit, keeping the positions and
 * distance of the last full check in its fields.
 */
#include "app/shooting/ar/CheckDistance.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

CheckDistance::CheckDistance(engine::Transform* characterVrm, engine::Transform* cameraTransform,
                             float limitRange)
    : characterVrm(characterVrm), cameraTransform(cameraTransform), limitRange(limitRange) {}

bool CheckDistance::Check() {
    auto* character = characterVrm.Get();
    auto* camera = cameraTransform.Get();
    // A hidden character cannot be shot from too near.
    if (!character || !camera || !character->GetGameObject()->ActiveInHierarchy()) return false;
    const glm::vec3 c = character->Position();
    const glm::vec3 k = camera->Position();
    xzCharaPos = glm::vec2(c.x, c.z);
    xzCameraPos = glm::vec2(k.x, k.z);
    // A character at the origin and a camera at (0.3, 1.5, 0.4) are 0.5 apart, whatever the
    // height. A distance equal to the limit is still allowed.
    distance = std::sqrt((k.x - c.x) * (k.x - c.x) + (k.z - c.z) * (k.z - c.z));
    return distance < limitRange;
}

}  // namespace mirova
