#pragma once

#include "engine/core/Component.h"

namespace mirova {

// Keeps its object (its root, for a child) across scene loads from the moment it is created.
class DontDestroyObject : public engine::Component {
public:
    void Awake() override;
};

}  // namespace mirova
