/*
 * Runs the request as a detached task, then takes the next link without reading the answer.
 */
#include "app/frame/RequestCameraPermissionForIOS.h"

#include "engine/platform/Permissions.h"

namespace mirova {

void RequestCameraPermissionForIOS::OnStateBegin() {
    AskThenMoveOn().Forget();
}

engine::Task<> RequestCameraPermissionForIOS::AskThenMoveOn() {
    // The state may be destroyed while the request is open, so after the await it is reached
    // through `self` and not through `this`.
    engine::Ref<RequestCameraPermissionForIOS> self(this);
    if (!engine::Permissions::HasCameraAuthorization()) {
        auto request = engine::Permissions::RequestCameraAuthorization();
        co_await request;
    }
    if (auto* s = self.Get()) s->TransitionNextState();
}

}  // namespace mirova
