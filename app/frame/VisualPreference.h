#pragma once

#include <memory>

#include "app/frame/PrefsDataBool.h"

namespace mirova {

// The AR occlusion switches of the settings.
class VisualPreference {
public:
    PrefsDataBool& HasPlaneOcclusion();
    PrefsDataBool& HasHumanOcclusion();

private:
    std::unique_ptr<PrefsDataBool> hasPlaneOcclusion;
    std::unique_ptr<PrefsDataBool> hasHumanOcclusion;
};

}  // namespace mirova
