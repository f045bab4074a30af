#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirova {

// One asset of an event: its kind (1 the model, 3 the motion), its bundle name and parameters, and
// the bundle file's expected hash in place of the package manifest's.
class EventAssetData {
public:
    std::optional<std::int32_t> assetType;
    std::optional<std::string> assetName;
    std::optional<std::string> parameters;
    std::optional<std::string> hash_android;
    std::optional<std::string> hash_ios;  // carried by the format, not read by this client
    std::optional<std::string> advancedDireName;

    EventAssetData() = default;
    EventAssetData(std::optional<std::int32_t> type, std::optional<std::string> name,
                   std::optional<std::string> params, std::optional<std::string> hashAndroid,
                   std::optional<std::string> hashIos, std::optional<std::string> dir)
        : assetType(type),
          assetName(std::move(name)),
          parameters(std::move(params)),
          hash_android(std::move(hashAndroid)),
          hash_ios(std::move(hashIos)),
          advancedDireName(std::move(dir)) {}
};

}  // namespace mirova
