#include "app/frame/RegisterFrameComponents.h"

#include "app/frame/ErrorStateSender.h"
#include "app/frame/FsmBehaviour.h"
#include "app/frame/NextState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterFrameComponents() {
    engine::ComponentRegistry::Register<ErrorStateSender>("ErrorStateSender");
    engine::ComponentRegistry::Register<FsmBehaviour>("FsmBehaviour");
    engine::StateRegistry::Register<NextState>("NextState");
}

}  // namespace mirova
