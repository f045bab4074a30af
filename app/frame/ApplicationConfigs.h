#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace mirova {

// The app's settings asset: versions and where the provisioning file is.
//
// The content holds "Config/ApplicationConfig" (values every build shares)
// and one file per build flavour, "Config/ApplicationConfig.development" and
// "Config/ApplicationConfig.production". A build reads only its own flavour's
// file, so a development build carries no production endpoints and keys and
// the other way round; the other flavour's fields stay empty.
//
// Endpoint values may contain "{sandbox}", replaced by the environment
// variable MIROVA_SANDBOX_URL (the loopback sandbox server, which picks its
// port when it starts), or "http://127.0.0.1:8780" when that is unset.
class ApplicationConfigs : public engine::Object {
public:
    static constexpr const char* CONFIG_PATH = "Config/ApplicationConfig";
    static constexpr const char* DEFAULT_SANDBOX_URL = "http://127.0.0.1:8780";

    std::string applicationVersion;
    int termsOfUseVersion = 1;
    std::string provisioningUrlForDevelop;
    std::string provisioningStorageUrlForDevelop;
    std::string provisioningKeyForDevelop;
    std::string provisioningUrlForProduction;
    std::string provisioningStorageUrlForProduction;
    std::string provisioningKeyForProduction;

    // The loaded asset, loaded again when the engine has let it go; nullptr
    // (with an error in the log) when the settings are missing or unreadable.
    static ApplicationConfigs* Instance();

    std::string GetMyApplicationProvisioningKey() const;
    std::string GetMyApplicationProvisioningStorageUrl() const;
    // The base URL of the API before the provisioning has arrived.
    std::string GetMyApplicationProvisioningUrl() const;

    // Where the shared settings file lives under the content folder.
    static std::string FilePathForEditorWindow();

    // Reads the shared and the flavour's settings (throws on a malformed value).
    static void ReadSettings(ApplicationConfigs& configs, const nlohmann::json& shared,
                             const nlohmann::json& flavour, bool development, std::string_view sandboxUrl);
};

}  // namespace mirova
