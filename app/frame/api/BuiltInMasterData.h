#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace mirova {

// The master-data bundles built into the app's resources (the character list and the
// character-asset list), read through the encrypted store. Each bundle and its one text asset
// share a fixed 32-hex-digit name; content/master/package.json makes them from
// content/master/*.json (docs/formats/master-data.md).
class BuiltInMasterData {
public:
    static constexpr const char* CHARACTERS_LABEL = "0f345b6d84c73cae528f7ada3145c380";
    static constexpr const char* CHARACTER_ASSETS_LABEL = "a9c970955ce8cb8bcf83c94980631467";

    // The text asset of the bundle as a JSON object, loading the bundle on first use (it then
    // stays loaded). Throws the store's errors, and std::runtime_error for text that is not a
    // JSON object.
    static nlohmann::json ReadObject(const std::string& label);
};

}  // namespace mirova
