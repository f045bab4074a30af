/*
 * Enters the prop component types in the engine's registry. The strings are separate from the C++
 * names, so renaming a class does not change its registered name.
 */
#include "app/characters/props/RegisterPropComponents.h"

#include "app/characters/props/CreateProp.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/PropObject.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterPropComponents() {
    engine::ComponentRegistry::Register<PropObject>("PropObject");
    engine::ComponentRegistry::Register<PropManager>("PropManager");
    engine::ComponentRegistry::Register<CreateProp>("CreateProp");
}

}  // namespace mirova
