#include "app/shooting/qr_event/PermissionChecker.h"

#include <memory>

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Permissions.h"

namespace mirova::Common::Util {

bool PermissionChecker::HasCameraPermission() {
    switch (engine::DeviceProfile::Current().platform) {
        case engine::PlatformKind::Android:
            return engine::Permissions::IsGranted(engine::AndroidPermission::Camera);
        case engine::PlatformKind::IOS:
            return engine::Permissions::HasCameraAuthorization();
        default:
            return true;
    }
}

engine::Task<> PermissionChecker::RequestPermission(std::function<void()> onPermissionGranted,
                                                    std::function<void()> onPermissionDenied) {
    OnPermissionGranted = std::move(onPermissionGranted);
    OnPermissionDenied = std::move(onPermissionDenied);
    // The answer may come after this checker is gone: the actions travel with the callback.
    auto granted = OnPermissionGranted;
    auto denied = OnPermissionDenied;
    auto answer = [status = status, granted, denied](engine::PermissionResult result) {
        if (result == engine::PermissionResult::Granted) {
            *status = PermissionStatus::Granted;
            if (granted) granted();
        } else {
            *status = result == engine::PermissionResult::Denied ? PermissionStatus::Denied
                                                                 : PermissionStatus::DeniedAndDontAskAgain;
            if (denied) denied();
        }
    };
    // iOS asks for the camera authorisation; every other platform through the Android name, which
    // the desktop grants at once.
    const char* permission = engine::DeviceProfile::Current().platform == engine::PlatformKind::IOS
                                 ? "camera"
                                 : engine::AndroidPermission::Camera;
    engine::Permissions::Request(permission, answer);
    co_return;
}

}  // namespace mirova::Common::Util
