/*
 * Reads the stored human-occlusion preference, applies it through a temporary
 * PeopleOcclusionSwitcher built around the occlusion manager, and moves on. Without AR components
 * the preference is not even read, and the state still moves on.
 */
#include "app/shooting/ar/PreparePeopleOcclusion.h"

#include "app/frame/CommonDataProvider.h"
#include "app/shooting/PeopleOcclusionSwitcher.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PreparePeopleOcclusion::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("PreparePeopleOcclusion")) {
        const bool on = CommonDataProvider::Instance()
                            .PrefsDataProvider()
                            .VisualPreference()
                            .HasHumanOcclusion()
                            .GetValue();
        PeopleOcclusionSwitcher(components->GetAROcclusionManager()).SwitchPeopleOcclusion(on);
    }
    TransitionNextState();
}

}  // namespace mirova
