#pragma once

#include "app/characters/touch/PanGesture.h"
#include "app/frame/InterfaceRef.h"

namespace mirova {

class ICharacterVrmDisplay;

// AR mode: a one-finger horizontal drag turns the character about its own
// vertical axis, 90 degrees per screen width (at most 90 per update).
class VrmARPanMover {
public:
    explicit VrmARPanMover(ICharacterVrmDisplay* characterVrmDisplay);

    float PAN_ROTATE_LIMIT_PER_SCREEN_W = 90.0f;
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;

    void Invoke(const PanGesture& gesture);
    // The angle a pan would turn, without turning anything.
    float LimitPan(const PanGesture& gesture) const;
};

}  // namespace mirova
