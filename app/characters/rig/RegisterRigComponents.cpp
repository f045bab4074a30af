/*
 * Puts the rig's component types into the engine's registry, each under a string equal to its
 * class name. The constraint updaters are absent because they are plain strategy objects, not
 * components.
 */
#include "app/characters/rig/RegisterRigComponents.h"

#include "app/characters/rig/InterlookingRotation.h"
#include "app/characters/rig/LookAtFollowTarget.h"
#include "app/characters/rig/MotionTransfer.h"
#include "app/characters/rig/Movement.h"
#include "app/characters/rig/RigUpdater.h"
#include "app/characters/rig/SetMotionTransfer.h"
#include "app/characters/rig/Sode_Gravity.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

// The strings are independent of the C++ identifiers, so renaming a class leaves its registered
// name as it was.
void RegisterRigComponents() {
    engine::ComponentRegistry::Register<RigUpdater>("RigUpdater");
    engine::ComponentRegistry::Register<MotionTransfer>("MotionTransfer");
    engine::ComponentRegistry::Register<SetMotionTransfer>("SetMotionTransfer");
    engine::ComponentRegistry::Register<Sode_Gravity>("Sode_Gravity");
    engine::ComponentRegistry::Register<InterlookingRotation>("InterlookingRotation");
    engine::ComponentRegistry::Register<Movement>("Movement");
    engine::ComponentRegistry::Register<LookAtFollowTarget>("LookAtFollowTarget");
}

}  // namespace mirova
