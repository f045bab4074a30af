#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The notification permission (Android 13 and later): when notifications are allowed the app's
// channel is registered and old notifications are cleared; a refusal is silent. Moves on either way.
class RequestPermissionForNotification : public SingleStateBehaviour {
public:
    static inline const std::string androidPermission = "android.permission.POST_NOTIFICATIONS";

    void OnStateBegin() override;
    engine::Task<> CheckAuthorization();
    void PermissionGrantedAction(const std::string& permissionName);
    void PermissionDeniedAction(const std::string& permissionName);
    void OnFinish(bool isGranted);
};

}  // namespace mirova
