/*
 * A pass-through state: it clears first, then asks for the transition, all on entry.
 */
#include "app/shooting/DestroyCameraStatic.h"

#include "app/shooting/CameraDataProvider.h"

namespace mirova {

void DestroyCameraStatic::OnStateBegin() {
    CameraDataProvider::Destroy();
    TransitionNextState();
}

}  // namespace mirova
