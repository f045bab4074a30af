#pragma once

#include <glm/glm.hpp>

#include "app/characters/touch/DoubleTapGesture.h"
#include "app/frame/InterfaceRef.h"

namespace mirova {

class ICharacterVrmDisplay;

// Camera mode: a two-finger drag shifts the rig's translation node in the
// world plane z = 0 so that the point grabbed when the drag began stays
// under the fingers. Finger points become world points where the viewport
// camera's ray through them meets the plane of the upper canvas's
// full-screen rectangle.
class VrmDoubleTapMover {
public:
    explicit VrmDoubleTapMover(ICharacterVrmDisplay* characterVrmDisplay);

    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;
    glm::vec3 beganGesturePosition{0.0f};
    glm::vec3 DEFAULT_POSITION{0.0f};

    void Invoke(const DoubleTapGesture& gesture);
    void ResetPosition();
    // The world point under the gesture's focus; zero when the ray misses the plane.
    glm::vec3 GenerateGesturePosition(const DoubleTapGesture& gesture) const;
};

}  // namespace mirova
