#pragma once

#include <functional>
#include <string>

namespace mirova {

// URLs of plain images on the asset server: the asset URL joined by plain
// text, without platform folder, name hash or time query.
class GenerateAssetUrl {
public:
    // What the thumbnail cache takes to turn an asset path into a URL.
    using GenerateImageUrl = std::function<std::string(const std::string& path)>;

    static std::string GenerateUrl(const std::string& path) { return GenerateUrl(path, ".png"); }
    static std::string GenerateUrl(const std::string& path, const std::string& extension) {
        return assetUrl() + "/" + path + extension;
    }
    static std::string GenerateEventUrl(const std::string& path) { return GenerateEventUrl(path, ".png"); }
    static std::string GenerateEventUrl(const std::string& path, const std::string& extension) {
        return assetUrl() + "/Event/" + path + extension;
    }
    static std::string GenerateThumbnailUrl(const std::string& path) {
        return GenerateThumbnailUrl(path, ".png");
    }
    static std::string GenerateThumbnailUrl(const std::string& path, const std::string& extension) {
        return assetUrl() + "/Thumbnail/" + path + extension;
    }

    // The provisioning's asset URL ("" before the provisioning has been read).
    static std::string assetUrl();
};

}  // namespace mirova
