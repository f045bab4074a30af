#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/characters/touch/TapGesture.h"
#include "app/frame/InterfaceRef.h"
#include "engine/ar/ARRaycastHit.h"
#include "engine/ar/ARRaycastManager.h"

namespace mirova {

class ICharacterVrmDisplay;

// AR mode: a tap on a detected floor moves the character to the tapped point
// and turns it to face the camera (as seen from where it stood before).
class VrmTapMoverForAr {
public:
    static std::unique_ptr<VrmTapMoverForAr> Instance(ICharacterVrmDisplay* characterVrmDisplay,
                                                      engine::ar::ARRaycastManager* arRaycastManager);

    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;
    engine::Ref<engine::ar::ARRaycastManager> arRaycastManager;
    // Reused by every tap.
    std::vector<engine::ar::ARRaycastHit> hitResults;

    // Places the character on the first upward-facing plane the tap's ray
    // meets within its outline; a tap that meets none leaves it where it is.
    void Invoke(const TapGesture& gesture);
    void ResetPosition() {}

private:
    VrmTapMoverForAr() = default;
    glm::quat MakeLookRotation(ICharacterVrmDisplay* vrm) const;
};

}  // namespace mirova
