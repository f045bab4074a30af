#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/Task.h"

namespace mirova::Common::Util {

enum class PermissionStatus { None = 0, Granted = 1, Denied = 2, DeniedAndDontAskAgain = 3 };

// The camera permission of the QR-event scene: asked of the platform's own permission service
// (Android's runtime permission, iOS's camera authorisation); the desktop grants it.
class PermissionChecker {
public:
    std::function<void()> OnPermissionGranted;
    std::function<void()> OnPermissionDenied;

    PermissionStatus Status() const { return *status; }
    void Status(PermissionStatus s) { *status = s; }

    static bool HasCameraPermission();
    // Complete once the request is issued; the answer calls one of the two actions later.
    engine::Task<> RequestPermission(std::function<void()> onPermissionGranted,
                                     std::function<void()> onPermissionDenied);

private:
    // Shared with a pending answer, which may arrive after the checker is gone.
    std::shared_ptr<PermissionStatus> status = std::make_shared<PermissionStatus>(PermissionStatus::None);
};

}  // namespace mirova::Common::Util
