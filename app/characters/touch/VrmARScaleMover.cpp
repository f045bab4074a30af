/*
 * Multiplies the root's current local scale by the pinch factor and limits the result, so
 * successive updates compound.
 */
#include "app/characters/touch/VrmARScaleMover.h"

#include <cmath>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/VrmFacing.h"
#include "engine/core/Transform.h"

namespace mirova {

VrmARScaleMover::VrmARScaleMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

void VrmARScaleMover::Invoke(const ScaleGesture& gesture) {
    engine::Transform* root = CharacterRootOf(characterVrmDisplay.Get());
    if (!root || !std::isfinite(gesture.ScaleMultiplier())) return;
    glm::vec3 scale = root->LocalScale() * gesture.ScaleMultiplier();
    // Only x is compared, and reaching past a limit sets all three axes: 0.8 times 1.5 is 1.2,
    // which becomes 1 on each axis.
    if (scale.x > MAX_SCALE)
        scale = glm::vec3(MAX_SCALE);
    else if (scale.x < MIN_SCALE)
        scale = glm::vec3(MIN_SCALE);
    root->SetLocalScale(scale);
}

}  // namespace mirova
