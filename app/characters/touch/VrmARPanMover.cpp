/*
 * Converts the horizontal travel of a pan into a yaw angle and applies it to the character's root.
 */
#include "app/characters/touch/VrmARPanMover.h"

#include <algorithm>
#include <cmath>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/VrmFacing.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

namespace mirova {

VrmARPanMover::VrmARPanMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

// On a screen 1000 wide, a DeltaX of 250 gives a share of 0.25 and so -22.5 degrees; 2000 is
// clamped to a share of 1, giving -90. A NaN passes through the clamp, hence the finite check.
float VrmARPanMover::LimitPan(const PanGesture& gesture) const {
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float share = std::clamp(gesture.DeltaX() / width, -1.0f, 1.0f);
    return std::isfinite(share) ? -(PAN_ROTATE_LIMIT_PER_SCREEN_W * share) : 0.0f;
}

void VrmARPanMover::Invoke(const PanGesture& gesture) {
    if (engine::Transform* root = CharacterRootOf(characterVrmDisplay.Get()))
        root->Rotate(glm::vec3(0.0f, LimitPan(gesture), 0.0f), false);
}

}  // namespace mirova
