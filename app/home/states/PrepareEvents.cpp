#include "app/home/states/PrepareEvents.h"

namespace mirova {

void PrepareEvents::OnStateUpdate() {
    // Asked again on a later frame when the graph has already moved this frame.
    Transition(nextState);
}

}  // namespace mirova
