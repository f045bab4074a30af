#pragma once

#include "app/characters/touch/ScaleGesture.h"
#include "app/frame/InterfaceRef.h"

namespace mirova {

class ICharacterVrmDisplay;

// AR mode: a pinch scales the character between 0.1 and 1 (no flow uses it yet).
class VrmARScaleMover {
public:
    explicit VrmARScaleMover(ICharacterVrmDisplay* characterVrmDisplay);

    float MAX_SCALE = 1.0f;
    float MIN_SCALE = 0.1f;
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;

    void Invoke(const ScaleGesture& gesture);
    void ResetPosition() {}
};

}  // namespace mirova
