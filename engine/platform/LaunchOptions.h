#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DeviceProfile.h"

namespace engine {

// The platform's launch options, read from the command line:
//   --device-profile FILE          a settings file (JSON) read first; the options below override it
//   --platform ios|android|other   --android-sdk N      --app-version V     --package-id ID
//   --language ja                  --culture ja-JP
//   --screen WxH                   --safe-area x,y,w,h
//   --permission NAME=granted|ask|denied|never   (repeatable)
//   --default-permission granted|ask|denied|never
//   --deeplink URL                 the link that started the app
//   --development                  a development build at run time (the debug console)
// Every option takes its value as the next argument or after '='. Arguments that are not
// ours are kept, in order, for other parts of the app.
struct LaunchOptions {
    DeviceProfile profile;
    std::optional<std::string> deepLink;
    bool development = false;
    std::vector<std::string> unrecognized;
    std::vector<std::string> errors;

    bool Ok() const { return errors.empty(); }

    // `args` without the program name. The profile starts from `base`.
    static LaunchOptions Parse(const std::vector<std::string>& args,
                               const DeviceProfile& base = DeviceProfile::DesktopDefault());
    static LaunchOptions Parse(int argc, const char* const* argv,
                               const DeviceProfile& base = DeviceProfile::DesktopDefault());
    static std::string Usage();
};

}  // namespace engine
