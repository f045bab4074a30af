/*
 * Registers HomeMenuMover with the engine's component registry under the name "HomeMenuMover".
 */
#include "app/home/RegisterHomeComponents.h"

#include "app/home/HomeMenuMover.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterHomeComponents() {
    engine::ComponentRegistry::Register<HomeMenuMover>("HomeMenuMover");
}

}  // namespace mirova
