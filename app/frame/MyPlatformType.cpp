/*
 * Reads the device profile once, at construction; a desktop run, for instance, gives IsAndroid()
 * true and ToInt() 2.
 */
#include "app/frame/MyPlatformType.h"

#include "engine/platform/DeviceProfile.h"

namespace mirova {

MyPlatformType::MyPlatformType()
    : platformType(engine::DeviceProfile::Current().platform == engine::PlatformKind::IOS
                       ? PlatformType::IPhonePlayer
                       : PlatformType::Android) {}

}  // namespace mirova
