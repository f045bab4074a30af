#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/assets/Asset.h"

namespace mirova {

// The remote URL of a bundle or a package manifest:
//   <asset URL>/[<extra>/]<Android|iOS>/<directoryName>/<name hash>?t=<local date-time, URL-encoded>
class AssetBundleUrl {
public:
    static inline const std::string directoryName = "A3C5E7091B2D4F6E8A0C2E4F6B8D0A1C";

    // The asset's bundle, with its extra directory. Throws std::invalid_argument
    // for a name that is not lower case.
    static AssetBundleUrl InstanceByAsset(const Asset& asset);
    // Throws std::runtime_error("Invalid PlatformType") on a platform other than
    // Android and iPhone, and when no provisioning has been read yet.
    static AssetBundleUrl InstanceByAssetName(const std::string& name,
                                              const std::optional<std::string>& advancedDireName);
    static std::string Generate(const std::string& name) {
        return InstanceByAssetName(name, std::nullopt).GetValue();
    }
    static std::string MakePlatformDirectory(const std::optional<std::string>& advancedDireName);

    // Joins with "/" unless the left part already ends with one.
    static std::string Join(const std::string& left, const std::string& right);
    // The time query's value: the local date and time, percent-encoded.
    static std::string TimeQueryValue();
    // The clock of the time query (tests set it; empty: the system clock).
    static inline std::function<std::chrono::system_clock::time_point()> clock;

    const std::string& GetValue() const { return url; }

private:
    explicit AssetBundleUrl(std::string url) : url(std::move(url)) {}
    std::string url;
};

}  // namespace mirova
