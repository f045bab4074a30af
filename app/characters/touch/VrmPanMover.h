#pragma once

#include <glm/glm.hpp>

#include "app/characters/touch/PanGesture.h"
#include "app/frame/InterfaceRef.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace mirova {

class ICharacterVrmDisplay;

// Camera mode: a one-finger horizontal drag turns the yaw pivot of the
// running viewport's camera rig, 90 degrees per screen width (a drag to the
// right turns it negatively); one update never turns it more than 90 degrees.
class VrmPanMover {
public:
    explicit VrmPanMover(ICharacterVrmDisplay* characterVrmDisplay);

    float PAN_ROTATE_SPEED_X = -0.1f;
    float PAN_ROTATE_LIMIT_PER_SCREEN_W = 90.0f;
    float EULER_ANGLE_TOP = 90.0f;
    float EULER_ANGLE_LIMIT_TOP = 20.0f;
    float EULER_ANGLE_HORIZONTAL = 360.0f;
    float EULER_ANGLE_LIMIT_HORIZONTAL = 15.0f;
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;
    glm::vec3 DEFAULT_ROTATE{0.0f};
    // The yaw pivot of the viewport registered in the hub, found on the first pan.
    engine::Ref<engine::Transform> rotationY;
    float totalMoveX = 0.0f;

    void Invoke(const PanGesture& gesture);
    // The pitch pivot of the running viewport back to level (its other angles
    // kept) and this viewport's yaw pivot to world rotation zero.
    void ResetPosition();
    // The angle a pan would turn, without turning anything.
    float LimitPan(const PanGesture& gesture);
    // Holds a pitch to 0..70 or 345..360 degrees, moving a pitch between them
    // to the nearer end (the top on a tie).
    float MakeRotateXWithLimit(float rotateX) const;

private:
    float AngleFor(float deltaX) const;
};

}  // namespace mirova
