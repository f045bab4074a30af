/*
 * Builds the request that would open the app's system settings page on the current platform, and
 * records it instead of opening anything. OpenApplicationDetails fills the request from the
 * DeviceProfile, stores it with a running count and passes it to an optional handler. The
 * remaining methods read, set or clear that shared state under one mutex.
 */
#include "engine/platform/SettingsPage.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    int count = 0;
    std::optional<SettingsPageRequest> last;
    std::function<void(const SettingsPageRequest&)> handler;
};
State& TheState() {
    static State s;
    return s;
}
}  // namespace

SettingsPageRequest SettingsPage::OpenApplicationDetails() {
    DeviceProfile profile = DeviceProfile::Current();
    SettingsPageRequest request;
    // On iOS only the platform and uri are set here, and on the desktop only the platform.
    request.platform = profile.platform;
    switch (profile.platform) {
        case PlatformKind::Android:
            request.action = "android.settings.APPLICATION_DETAILS_SETTINGS";
            request.uri = "package:" + profile.packageId;
            request.category = "android.intent.category.DEFAULT";
            request.flags = FlagActivityNewTask;
            Log::Info("settings page: {} {}", request.action, request.uri);
            break;
        case PlatformKind::IOS:
            request.uri = "app-settings:";
            Log::Info("settings page: {}", request.uri);
            break;
        case PlatformKind::Other:
            Log::Info("settings page: the desktop has no settings page for the app");
            break;
    }
    std::function<void(const SettingsPageRequest&)> handler;
    {
        std::lock_guard lock(TheState().mutex);
        // Desktop calls are counted and recorded too, although there is no page to open.
        ++TheState().count;
        TheState().last = request;
        // Copied under the lock and called after it is released, so a handler may use the other
        // methods here without deadlocking on the mutex.
        handler = TheState().handler;
    }
    if (handler) handler(request);
    return request;
}

int SettingsPage::OpenCount() {
    std::lock_guard lock(TheState().mutex);
    return TheState().count;
}

// Returns a copy; empty until the first call to open the page and again after a reset.
std::optional<SettingsPageRequest> SettingsPage::LastRequest() {
    std::lock_guard lock(TheState().mutex);
    return TheState().last;
}

// Replaces the previous handler; an empty function turns the callback off.
void SettingsPage::SetOpenedHandler(std::function<void(const SettingsPageRequest&)> handler) {
    std::lock_guard lock(TheState().mutex);
    TheState().handler = std::move(handler);
}

void SettingsPage::ResetRecord() {
    std::lock_guard lock(TheState().mutex);
    TheState().count = 0;
    TheState().last.reset();
    // The handler goes too, so it must be set again after a reset.
    TheState().handler = nullptr;
}

}  // namespace engine
