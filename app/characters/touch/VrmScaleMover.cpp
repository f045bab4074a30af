/*
 * Keeps the camera's distance as a number that pinches scale, and writes it to the local z of the
 * camera's distance transform.
 */
#include "app/characters/touch/VrmScaleMover.h"

#include <cmath>

#include "app/characters/ICharacterVrmDisplay.h"
#include "engine/core/Transform.h"

namespace mirova {

VrmScaleMover::VrmScaleMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

void VrmScaleMover::Invoke(const ScaleGesture& gesture) {
    // Spreading the fingers brings the camera nearer: at distance 3, a multiplier of 1.1 gives 2.7
    // and 0.9 gives 3.3.
    float d = distance * (2.0f - gesture.ScaleMultiplier());
    // NaN would slip past both comparisons below and stay in distance for good.
    if (!std::isfinite(d)) return;
    if (d < MIN_DISTANCE)
        d = MIN_DISTANCE;
    else if (d > MAX_DISTANCE)
        d = MAX_DISTANCE;
    SetAndPrepareByDistance(d);
}

void VrmScaleMover::ResetPosition() {
    SetAndPrepareByDistance(DEFAULT_DISTANCE);
}

// Stores d unclamped, even without a camera transform, as the base for the next pinch.
void VrmScaleMover::SetAndPrepareByDistance(float d) {
    distance = d;
    ICharacterVrmDisplay* display = characterVrmDisplay.Get();
    engine::Transform* camera = display ? display->GetCameraDistanceTransform() : nullptr;
    if (!camera) return;
    const glm::vec3 p = camera->LocalPosition();
    camera->SetLocalPosition(glm::vec3(p.x, p.y, d));
}

}  // namespace mirova
