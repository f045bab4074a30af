#pragma once

namespace engine {

// Whether this is a development build: set at compile time by MIROVA_DEVELOPMENT, or at run
// time (the --development launch option). The development tools, such as the debug
// console, only run in one.
class BuildInfo {
public:
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
    // Back to what the build was compiled as.
    static void ResetDevelopmentBuild();
    static bool CompiledAsDevelopment();
};

}  // namespace engine
