/*
 * Loads the app's settings once and hands out the endpoint values that fit the running build.
 * Instance() joins the shared file with one flavour file, lets ReadSettings fill a new object and
 * gives that object to the current world. The getters then choose between the development and
 * production fields with the same DebugChecker test that chose the file, so they read the fields
 * that were filled.
 */
#include "app/frame/ApplicationConfigs.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/frame/DebugChecker.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace mirova {

namespace {
// A weak handle: the world owns the settings object, and once that is gone Instance() loads a new
// one.
engine::Ref<ApplicationConfigs> g_instance;

std::string Expand(std::string value, std::string_view sandboxUrl) {
    static constexpr std::string_view kPlaceholder = "{sandbox}";
    // The search resumes after the inserted text, so a sandbox URL that itself contained the
    // placeholder could not loop forever.
    for (auto pos = value.find(kPlaceholder); pos != std::string::npos;
         pos = value.find(kPlaceholder, pos + sandboxUrl.size())) {
        value.replace(pos, kPlaceholder.size(), sandboxUrl);
    }
    return value;
}

// A missing key gives an empty string, while a value that is not a string throws and is left to
// the caller to catch.
std::string ReadString(const nlohmann::json& j, const char* key, std::string_view sandboxUrl) {
    if (!j.contains(key)) return {};
    return Expand(j.at(key).get<std::string>(), sandboxUrl);
}

std::string SandboxUrl() {
    const char* env = std::getenv("MIROVA_SANDBOX_URL");
    // A variable that is set but empty counts as unset. Trailing slashes are dropped below, so
    // "{sandbox}/api" does not expand to a double slash.
    std::string url = (env && *env) ? env : ApplicationConfigs::DEFAULT_SANDBOX_URL;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

void ApplicationConfigs::ReadSettings(ApplicationConfigs& c, const nlohmann::json& shared,
                                      const nlohmann::json& flavour, bool development,
                                      std::string_view sandboxUrl) {
    // The defaults cover only missing keys; a version of the wrong type throws.
    c.applicationVersion = shared.value("applicationVersion", std::string());
    c.termsOfUseVersion = shared.value("termsOfUseVersion", 1);
    std::string url = ReadString(flavour, "provisioningUrl", sandboxUrl);
    std::string storage = ReadString(flavour, "provisioningStorageUrl", sandboxUrl);
    std::string key = ReadString(flavour, "provisioningKey", sandboxUrl);
    // Only one set of three fields is written, and the other set keeps what it had, which is empty
    // for a new object.
    if (development) {
        c.provisioningUrlForDevelop = std::move(url);
        c.provisioningStorageUrlForDevelop = std::move(storage);
        c.provisioningKeyForDevelop = std::move(key);
    } else {
        c.provisioningUrlForProduction = std::move(url);
        c.provisioningStorageUrlForProduction = std::move(storage);
        c.provisioningKeyForProduction = std::move(key);
    }
}

ApplicationConfigs* ApplicationConfigs::Instance() {
    if (auto* alive = g_instance.Get()) return alive;
    // The loaded object needs a world to own it, so without one nothing is read or cached, and a
    // later call tries again.
    auto* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error("ApplicationConfigs: the settings are read only while the app runs");
        return nullptr;
    }
    const bool development = DebugChecker::IsDevelop();
    const std::string flavourPath = std::string(CONFIG_PATH) + (development ? ".development" : ".production");
    auto* shared = engine::Resources::Load<engine::TextAsset>(CONFIG_PATH);
    auto* flavour = engine::Resources::Load<engine::TextAsset>(flavourPath);
    if (!shared || !flavour) {
        engine::Log::Error("ApplicationConfigs: the settings \"{}\" or \"{}\" are missing from the content",
                           CONFIG_PATH, flavourPath);
        return nullptr;
    }
    // Filled while still held locally: if a value throws, the half-read object is destroyed here
    // and never reaches the world or the cached handle.
    auto configs = std::make_unique<ApplicationConfigs>();
    configs->SetName("ApplicationConfig");
    try {
        ReadSettings(*configs, shared->Json(), flavour->Json(), development, SandboxUrl());
    } catch (const std::exception& e) {
        engine::Log::Error("ApplicationConfigs: cannot read the settings \"{}\": {}", CONFIG_PATH, e.what());
        return nullptr;
    }
    auto* adopted = static_cast<ApplicationConfigs*>(world->AdoptAsset(std::move(configs)));
    g_instance = engine::Ref<ApplicationConfigs>(adopted);
    return adopted;
}

std::string ApplicationConfigs::GetMyApplicationProvisioningKey() const {
    return DebugChecker::IsDevelop() ? provisioningKeyForDevelop : provisioningKeyForProduction;
}

std::string ApplicationConfigs::GetMyApplicationProvisioningStorageUrl() const {
    return DebugChecker::IsDevelop() ? provisioningStorageUrlForDevelop : provisioningStorageUrlForProduction;
}

std::string ApplicationConfigs::GetMyApplicationProvisioningUrl() const {
    return DebugChecker::IsDevelop() ? provisioningUrlForDevelop : provisioningUrlForProduction;
}

std::string ApplicationConfigs::FilePathForEditorWindow() {
    return std::string("content/") + CONFIG_PATH + ".json";
}

}  // namespace mirova
