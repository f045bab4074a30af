#pragma once

#include "engine/core/Object.h"

namespace engine::ar {
class AROcclusionManager;
}

namespace mirova {

// Switches the hiding of the character behind people on and off, through the
// AR camera's occlusion manager.
class PeopleOcclusionSwitcher {
public:
    explicit PeopleOcclusionSwitcher(engine::ar::AROcclusionManager* arOcclusionManager);

    // Enables the occlusion manager when true, disables it when false. A
    // manager that is gone (its scene ended) is left alone.
    void SwitchPeopleOcclusion(bool isValid);

private:
    engine::Ref<engine::ar::AROcclusionManager> arOcclusionManager;
};

}  // namespace mirova
