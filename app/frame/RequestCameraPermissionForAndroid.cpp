/*
 * Leaves the whole visit to the inherited Android permission flow.
 */
#include "app/frame/RequestCameraPermissionForAndroid.h"

namespace mirova {

void RequestCameraPermissionForAndroid::OnStateBegin() {
    RequestPermissionAndroid();
}

}  // namespace mirova
