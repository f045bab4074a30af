#pragma once

#include <string>

#include "app/assets/GenerateAssetUrl.h"

namespace mirova {

// One picture waiting to be loaded by the thumbnail cache.
struct ThumbnailData {
    // The name is a path in the app's own resources, not a name on the asset server.
    bool IsResources = false;
    std::string AssetName;
    // The loaded texture goes into the cache.
    bool IsCache = false;
    // Turns the name into the image's URL; empty: the thumbnail URL.
    GenerateAssetUrl::GenerateImageUrl urlGenerator;

    // The resource path itself, else the generator's (or the thumbnail) URL of the name.
    std::string Url() const {
        if (IsResources) return AssetName;
        if (urlGenerator) return urlGenerator(AssetName);
        return GenerateAssetUrl::GenerateThumbnailUrl(AssetName);
    }
};

}  // namespace mirova
