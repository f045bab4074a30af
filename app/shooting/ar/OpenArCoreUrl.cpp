/*
 * Builds a store page address from a settings asset and opens it in the external browser. StoreUrl
 * answers an empty string for every failure, after logging it, so OnStateBegin needs just one
 * check before opening.
 */
#include "app/shooting/ar/OpenArCoreUrl.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/ExternalBrowser.h"

namespace mirova {

namespace {
// A package name is dot-separated letters, digits and underscores; nothing
// else may reach the query.
bool IsPackageName(const std::string& name) {
    // The upper limit is 255 characters, and a dot may not stand first or last.
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.back() == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.'))
            return false;
    return true;
}
}  // namespace

std::string OpenArCoreUrl::StoreUrl() {
    try {
        auto* text = engine::Resources::Load<engine::TextAsset>(SETTINGS_PATH);
        if (!text) {
            engine::Log::Error("OpenArCoreUrl: the settings \"{}\" are missing", SETTINGS_PATH);
            return {};
        }
        const auto j = text->Json();
        // A missing key gives an empty string, which the check below rejects; a value that is not
        // a string throws and ends in the catch.
        const auto store = j.value("storeUrl", std::string());
        const auto package = j.value("packageName", std::string());
        if (store.empty() || !IsPackageName(package)) {
            engine::Log::Error("OpenArCoreUrl: \"{}\" gives no store page or no valid package name",
                               SETTINGS_PATH);
            return {};
        }
        // The name needs no escaping, as IsPackageName has limited its characters:
        // "com.example.app" adds "?id=com.example.app".
        return store + "?id=" + package;
    } catch (const std::exception& e) {
        engine::Log::Error("OpenArCoreUrl: cannot read \"{}\": {}", SETTINGS_PATH, e.what());
        return {};
    }
}

void OpenArCoreUrl::OnStateBegin() {
    const auto url = StoreUrl();
    if (!url.empty()) {
        const auto result = engine::ExternalBrowser::Open(url);
        if (!result.started)
            engine::Log::Warning("OpenArCoreUrl: the store page is not opened: {}", result.error);
    }
    // The state moves on even when no page was opened, so the graph cannot get stuck here.
    TransitionNextState();
}

}  // namespace mirova
