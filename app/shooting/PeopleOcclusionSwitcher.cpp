/*
 * Passes an on/off value to the occlusion manager given at construction, which it looks up afresh
 * through a Ref on each call.
 */
#include "app/shooting/PeopleOcclusionSwitcher.h"

#include "engine/ar/AROcclusionManager.h"

namespace mirova {

PeopleOcclusionSwitcher::PeopleOcclusionSwitcher(engine::ar::AROcclusionManager* arOcclusionManager)
    : arOcclusionManager(arOcclusionManager) {}

void PeopleOcclusionSwitcher::SwitchPeopleOcclusion(bool isValid) {
    if (auto* manager = arOcclusionManager.Get()) manager->SetEnabled(isValid);
}

}  // namespace mirova
