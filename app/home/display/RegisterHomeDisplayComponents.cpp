/*
 * Enters the home display types in the engine's registries under string names, components in one
 * and graph states in the other. It has to run before anything looks these names up.
 */
#include "app/home/display/RegisterHomeDisplayComponents.h"

#include "app/home/display/GoToNextScene.h"
#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "app/home/display/HomeSequenceManager.h"
#include "app/home/display/HomeUiGotoClose.h"
#include "app/home/display/SwitchToSelectedHomeMenuType.h"
#include "app/home/display/WaitForClose.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterHomeDisplayComponents() {
    // The string is the key and is separate from the C++ name, so renaming a class does not change
    // it.
    engine::ComponentRegistry::Register<GoToNextScene>("GoToNextScene");
    engine::ComponentRegistry::Register<HomeCharacterVrmCameraMover>("HomeCharacterVrmCameraMover");
    engine::ComponentRegistry::Register<HomeCharacterVrmDisplay>("HomeCharacterVrmDisplay");
    engine::ComponentRegistry::Register<HomeSequenceManager>("HomeSequenceManager");
    // HomeIdleListenerBase has no entry here, as it serves as a base for other listeners.
    engine::StateRegistry::Register<HomeUiGotoClose>("HomeUiGotoClose");
    engine::StateRegistry::Register<SwitchToSelectedHomeMenuType>("SwitchToSelectedHomeMenuType");
    engine::StateRegistry::Register<WaitForClose>("WaitForClose");
}

}  // namespace mirova
