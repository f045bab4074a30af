#pragma once

namespace mirova {

// Whether the running build is a development build. The build decides
// (MIROVA_DEVELOPMENT, on for Debug builds unless told); both questions have
// the same answer.
class DebugChecker {
public:
    static bool IsDebug();
    static bool IsDevelop();
};

}  // namespace mirova
