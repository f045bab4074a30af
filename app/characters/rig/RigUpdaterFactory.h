#pragma once

#include <memory>

#include "app/characters/rig/IRigUpdaterParent.h"
#include "app/characters/rig/IRigUpdaterStrategy.h"

namespace engine {
class RigConstraint;
}

namespace mirova {

// The updater for a constraint: blend, twist correction or multi-parent,
// tested in that order; nullptr for none or for any other kind.
class RigUpdaterFactory {
public:
    static std::unique_ptr<IRigUpdaterStrategy> Create(engine::RigConstraint* constraint,
                                                       IRigUpdaterParent* parent);
};

}  // namespace mirova
