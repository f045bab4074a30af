#pragma once

#include "engine/core/Component.h"

namespace mirova {

// Hides its object outside development builds.
class ShowIfDebugBuild : public engine::Component {
public:
    void Start() override;
};

}  // namespace mirova
