/*
 * Shared helpers for the movers: one finds the transform to move, the other works out an upright
 * turn towards a point.
 */
#include "app/characters/touch/VrmFacing.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace mirova {

engine::Transform* CharacterRootOf(ICharacterVrmDisplay* display) {
    if (!display) return nullptr;
    CharacterVrm* character = display->GetCharacterVrm();
    if (!character || !character->Alive()) return nullptr;
    return static_cast<engine::Component*>(character)->GetTransform();
}

glm::quat YawRotationTowards(const glm::vec3& from, const glm::vec3& to) {
    // Pitch scales y and w by the same factor, so normalising them restores the pure yaw: a yaw of
    // 90 with a pitch of 60 gives 0.612 for both, then 0.707.
    const glm::quat q = engine::LookRotation(to - from, glm::vec3(0, 1, 0));
    // glm::quat takes (w, x, y, z).
    return engine::SafeNormalize(glm::quat(q.w, 0.0f, q.y, 0.0f));
}

}  // namespace mirova
