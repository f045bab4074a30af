/*
 * Fills the store and site addresses from the bundled JSON settings, turning every standard
 * exception into a log entry.
 */
#include "app/frame/AppLinks.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

AppLinks AppLinks::Read() {
    AppLinks links;
    try {
        auto* text = engine::Resources::Load<engine::TextAsset>(SETTINGS_PATH);
        if (!text) {
            engine::Log::Error("AppLinks: the settings \"{}\" are missing", SETTINGS_PATH);
            return links;
        }
        const auto j = text->Json();
        // Fields fill in order, so if webSiteUrl holds a number, its read throws and both store
        // addresses are still returned.
        links.androidStoreUrl = j.value("androidStoreUrl", std::string());
        links.iosStoreUrl = j.value("iosStoreUrl", std::string());
        links.webSiteUrl = j.value("webSiteUrl", std::string());
    } catch (const std::exception& e) {
        engine::Log::Error("AppLinks: cannot read \"{}\": {}", SETTINGS_PATH, e.what());
    }
    return links;
}

}  // namespace mirova
