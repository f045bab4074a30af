#pragma once

#include "app/characters/touch/ScaleGesture.h"
#include "app/frame/InterfaceRef.h"

namespace mirova {

class ICharacterVrmDisplay;

// Camera mode: a pinch moves the viewport camera nearer (fingers spreading)
// or farther (closing), between 1 and 20 along its local z.
class VrmScaleMover {
public:
    explicit VrmScaleMover(ICharacterVrmDisplay* characterVrmDisplay);

    static inline float DEFAULT_DISTANCE = 3.0f;
    float distance = DEFAULT_DISTANCE;
    float MAX_DISTANCE = 20.0f;
    float MIN_DISTANCE = 1.0f;
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;

    void Invoke(const ScaleGesture& gesture);
    void ResetPosition();
    // Keeps `d` and puts the camera at local z = d (its local x and y kept).
    void SetAndPrepareByDistance(float d);
};

}  // namespace mirova
