/*
 * Reads the stored plane-occlusion preference, hands it to the switcher held by the AR components
 * and moves on. The preference is read once per entry, so a later change does not pass through
 * here until the state runs again.
 */
#include "app/shooting/ar/PreparePlaneOcclusion.h"

#include "app/frame/CommonDataProvider.h"
#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PreparePlaneOcclusion::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("PreparePlaneOcclusion")) {
        const bool on = CommonDataProvider::Instance()
                            .PrefsDataProvider()
                            .VisualPreference()
                            .HasPlaneOcclusion()
                            .GetValue();
        if (auto* switcher = components->GetPlaneOcclusionSwitcher()) switcher->SwitchPlaneOcclusion(on);
    }
    TransitionNextState();
}

}  // namespace mirova
