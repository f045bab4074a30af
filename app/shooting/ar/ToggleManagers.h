#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A test scene's switch: each new first touch flips the plane manager on its
// own object (when planeManager is set) and logs "ARPlaneManager enabled" or
// "... disabled". The engine has no face tracking, so faceManager only logs
// that there is no face manager to flip.
class ToggleManagers : public engine::Component {
public:
    bool planeManager = false;
    bool faceManager = false;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace mirova
