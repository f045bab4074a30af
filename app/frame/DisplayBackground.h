#pragma once

#include <memory>

#include "app/frame/PrefsDataInt.h"

namespace mirova {

// The background chosen for camera mode.
class DisplayBackground {
public:
    PrefsDataInt& BackGroundAssetId();

private:
    std::unique_ptr<PrefsDataInt> backGroundAssetId;
};

}  // namespace mirova
