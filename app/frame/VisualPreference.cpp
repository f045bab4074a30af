/*
 * Creates each occlusion setting at its first use, under its own preference key and with true as
 * the default, then returns the same object on later calls.
 */
#include "app/frame/VisualPreference.h"

namespace mirova {

PrefsDataBool& VisualPreference::HasPlaneOcclusion() {
    if (!hasPlaneOcclusion)
        hasPlaneOcclusion = std::make_unique<PrefsDataBool>("VisualPreference-PlaneOcclusion", true);
    return *hasPlaneOcclusion;
}

PrefsDataBool& VisualPreference::HasHumanOcclusion() {
    if (!hasHumanOcclusion)
        hasHumanOcclusion = std::make_unique<PrefsDataBool>("VisualPreference-HumanOcclusion", true);
    return *hasHumanOcclusion;
}

}  // namespace mirova
