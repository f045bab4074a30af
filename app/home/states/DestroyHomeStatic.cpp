/*
 * Drops the shared home data, then advances within the same begin call.
 */
#include "app/home/states/DestroyHomeStatic.h"

#include "app/home/HomeDataProvider.h"

namespace mirova {

void DestroyHomeStatic::OnStateBegin() {
    HomeDataProvider::Destroy();
    TransitionNextState();
}

}  // namespace mirova
