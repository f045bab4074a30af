#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Destroys the character of the scene's viewport and moves on once the viewport says the
// destruction (and the release of what it used) has finished.
class DestroyCharacterVrm : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

// The same on the current viewport of the shared data hub (the one the shooting scenes and the
// home scene registered last).
class DestroyCharacterVrmForCamera : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
