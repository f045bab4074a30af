/*
 * Turns the camera rig sideways as a finger drags, and puts its angles back on request. Two
 * viewports can be involved: Invoke turns the yaw pivot of the one registered in
 * CommonDataProvider, while ResetPosition levels that one's pitch but resets the yaw of the
 * mover's own display.
 */
#include "app/characters/touch/VrmPanMover.h"

#include <algorithm>
#include <cmath>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

namespace mirova {

VrmPanMover::VrmPanMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

float VrmPanMover::AngleFor(float deltaX) const {
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float share = std::clamp(deltaX / width, -1.0f, 1.0f);
    return std::isfinite(share) ? -(PAN_ROTATE_LIMIT_PER_SCREEN_W * share) : 0.0f;
}

void VrmPanMover::Invoke(const PanGesture& gesture) {
    // The lookup repeats on each pan until a pivot is found, then the pivot is kept. Pans that
    // arrive before that are dropped and do not count in totalMoveX.
    if (!rotationY) {
        // The viewport of the running scene, which may not be this mover's own.
        if (ICharacterVrmDisplay* current = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get())
            rotationY = engine::Ref<engine::Transform>(current->GetCameraRotateYTransform());
        if (!rotationY) return;
    }
    totalMoveX += gesture.DeltaX();
    rotationY->Rotate(glm::vec3(0.0f, AngleFor(gesture.DeltaX()), 0.0f), false);
}

// This adds to totalMoveX, so calling it as well as Invoke for the same pan counts the movement
// twice.
float VrmPanMover::LimitPan(const PanGesture& gesture) {
    totalMoveX += gesture.DeltaX();
    return AngleFor(gesture.DeltaX());
}

float VrmPanMover::MakeRotateXWithLimit(float rotateX) const {
    // Expects a pitch of -360 or more: -10 becomes 350 and is allowed as it stands.
    const float a = std::fmod(rotateX + 360.0f, 360.0f);  // keeps the sign, as a remainder does
    const float top = std::fmod(EULER_ANGLE_TOP - EULER_ANGLE_LIMIT_TOP, 360.0f);
    const float bottom = std::fmod(EULER_ANGLE_HORIZONTAL - EULER_ANGLE_LIMIT_HORIZONTAL, 360.0f);
    if (a < top || a > bottom) return a;
    // With the default limits top is 70 and bottom is 345, so 100 goes to 70, while 300, only 45
    // away from bottom, goes to 345.
    return std::abs(a - bottom) < std::abs(a - top) ? bottom : top;
}

void VrmPanMover::ResetPosition() {
    if (ICharacterVrmDisplay* current = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get()) {
        if (engine::Transform* pitch = current->GetCameraRotateXTransform()) {
            const glm::vec3 e = pitch->LocalEulerAngles();
            pitch->SetEulerAngles(glm::vec3(0.0f, e.y, e.z));
        }
    }
    if (ICharacterVrmDisplay* own = characterVrmDisplay.Get())
        if (engine::Transform* yaw = own->GetCameraRotateYTransform()) yaw->SetEulerAngles(DEFAULT_ROTATE);
}

}  // namespace mirova
