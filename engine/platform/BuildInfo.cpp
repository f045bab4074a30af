/*
 * Keeps the development flag in an atomic that starts from the compile-time value, so any thread
 * may read or change it; resetting copies the compiled constant back.
 */
#include "engine/platform/BuildInfo.h"

#include <atomic>

namespace engine {

namespace {
#ifdef MIROVA_DEVELOPMENT
constexpr bool kCompiledAsDevelopment = true;
#else
constexpr bool kCompiledAsDevelopment = false;
#endif
std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{kCompiledAsDevelopment};
    return flag;
}
}  // namespace

bool BuildInfo::IsDevelopmentBuild() {
    return Flag().load();
}
void BuildInfo::SetDevelopmentBuild(bool development) {
    Flag().store(development);
}
void BuildInfo::ResetDevelopmentBuild() {
    Flag().store(kCompiledAsDevelopment);
}
bool BuildInfo::CompiledAsDevelopment() {
    return kCompiledAsDevelopment;
}

}  // namespace engine
