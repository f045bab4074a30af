/*
 * Sends the visit down one of three paths by platform. Android uses the inherited flow, iOS a task
 * of this class, and other platforms move on directly.
 */
#include "app/frame/RequestPermissionForCamera.h"

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Permissions.h"

namespace mirova {

void RequestPermissionForCamera::OnStateBegin() {
    switch (engine::DeviceProfile::Current().platform) {
        case engine::PlatformKind::Android:
            RequestPermissionAndroid();
            break;
        case engine::PlatformKind::IOS:
            RequestPermissionIOS().Forget();
            break;
        case engine::PlatformKind::Other:
            // No runtime permission model: the camera may be used as it is.
            TransitionNextState();
            break;
    }
}

engine::Task<> RequestPermissionForCamera::RequestPermissionIOS() {
    // Taken before the await, because the state can be gone when the answer arrives.
    engine::Ref<RequestPermissionForCamera> self(this);
    if (!engine::Permissions::HasCameraAuthorization()) {
        auto request = engine::Permissions::RequestCameraAuthorization();
        co_await request;
    }
    auto* s = self.Get();
    // Ends quietly when the state is destroyed or no longer asking, so a late answer neither moves
    // the graph nor opens a dialogue.
    if (!s || !s->StillAsking()) co_return;
    // Asks the system again instead of using the request's result, so an authorisation that was
    // there from the start takes this branch too.
    if (engine::Permissions::HasCameraAuthorization()) {
        s->TransitionNextState();
        co_return;
    }
    auto dialogue = s->ShowDialogueNextFrame(true);
    co_await dialogue;
}

}  // namespace mirova
