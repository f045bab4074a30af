#include "app/frame/RegisterFrameComponents.h"

#include "app/frame/AutoMessagePopup.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/FsmBehaviour.h"
#include "app/frame/NextState.h"
#include "app/frame/ShowErrorPopup.h"
#include "app/frame/SingleButtonPopup.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterFrameComponents() {
    engine::ComponentRegistry::Register<ErrorStateSender>("ErrorStateSender");
    engine::ComponentRegistry::Register<FsmBehaviour>("FsmBehaviour");
    engine::ComponentRegistry::Register<AutoMessagePopup>("AutoMessagePopup");
    engine::ComponentRegistry::Register<SingleButtonPopup>("SingleButtonPopup");
    engine::StateRegistry::Register<NextState>("NextState");
    engine::StateRegistry::Register<ShowErrorPopup>("ShowErrorPopup");
}

}  // namespace mirova
