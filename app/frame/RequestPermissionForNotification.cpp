/*
 * Asks for the notification permission in a detached task. Both answers meet in OnFinish(), which
 * prepares the notifications only when they are allowed and then takes the next link.
 */
#include "app/frame/RequestPermissionForNotification.h"

#include "app/frame/LocalPushNotification.h"
#include "engine/platform/Permissions.h"

namespace mirova {

void RequestPermissionForNotification::OnStateBegin() {
    CheckAuthorization().Forget();
}

engine::Task<> RequestPermissionForNotification::CheckAuthorization() {
    // This path finishes as granted without a request and without suspending, so it can use `this`
    // directly.
    if (LocalPushNotification::HasNotification()) {
        OnFinish(true);
        co_return;
    }
    engine::Ref<RequestPermissionForNotification> self(this);
    auto request = engine::Permissions::RequestAsync(androidPermission);
    const engine::PermissionResult result = co_await request;
    // The state may have been destroyed during the request; nothing is initialised or cleared
    // then.
    auto* s = self.Get();
    if (!s) co_return;
    // Any result other than Granted counts as a refusal.
    if (result == engine::PermissionResult::Granted) {
        s->PermissionGrantedAction(androidPermission);
    } else {
        s->PermissionDeniedAction(androidPermission);
    }
}

void RequestPermissionForNotification::PermissionGrantedAction(const std::string&) {
    OnFinish(true);
}

void RequestPermissionForNotification::PermissionDeniedAction(const std::string&) {
    OnFinish(false);
}

void RequestPermissionForNotification::OnFinish(bool isGranted) {
    if (isGranted) {
        // Initialize() comes before AllClear(), and a refusal skips both.
        LocalPushNotification::Initialize();
        LocalPushNotification::AllClear();
    }
    TransitionNextState();
}

}  // namespace mirova
