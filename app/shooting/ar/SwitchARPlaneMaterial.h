#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A test scene's switch of the planes' look, through the global shader keyword "Disable_Plane".
class SwitchARPlaneMaterial : public engine::Component {
public:
    static constexpr const char* KEYWORD = "Disable_Plane";
    // true: planes drawn (the keyword off); false: the keyword on.
    void EnablePlaneMaterial(bool enable);
};

}  // namespace mirova
