/*
 * Ties the class names of four touch components to their types in the engine's registry; it has to
 * run before anything looks up a component by one of these names.
 */
#include "app/characters/touch/RegisterCharactersTouchComponents.h"

#include "app/characters/touch/GestureHost.h"
#include "app/characters/touch/TouchDetector.h"
#include "app/characters/touch/VrmARMover.h"
#include "app/characters/touch/VrmMover.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterCharactersTouchComponents() {
    engine::ComponentRegistry::Register<TouchDetector>("TouchDetector");
    engine::ComponentRegistry::Register<GestureHost>("GestureHost");
    engine::ComponentRegistry::Register<VrmMover>("VrmMover");
    engine::ComponentRegistry::Register<VrmARMover>("VrmARMover");
}

}  // namespace mirova
