/*
 * Puts the animation components into the component registry, each under a string equal to its
 * class name. The strings are separate from the types, so renaming a class does not change the
 * name it is registered under.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BlendConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwistCorrection.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
    ComponentRegistry::Register<BlendConstraint>("BlendConstraint");
    ComponentRegistry::Register<TwistCorrection>("TwistCorrection");
    ComponentRegistry::Register<MultiParentConstraint>("MultiParentConstraint");
    ComponentRegistry::Register<RigBuilder>("RigBuilder");
}

}  // namespace engine
