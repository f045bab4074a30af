#pragma once

#include <string>

#include "app/assets/Asset.h"
#include "app/assets/AssetType.h"

namespace mirova {

// The package (one manifest of the store) that holds the bundles of a kind.
class GeneratePackageName {
public:
    static std::string GenerateByAssetType(const AssetType& type) {
        switch (type.ToInt()) {
            case 1:
                return "Model";
            case 2:
                return "Pose";
            case 3:
                return "Emotion";
            case 4:
                return "Special";
            case 5:
                return "BackGround";
            case 6:
                return "Thumbnail";
            default:
                return "";  // facial expressions have no package
        }
    }
    static std::string GenerateByAsset(const Asset& asset) {
        return GenerateByAssetType(asset.GetAssetType());
    }
};

}  // namespace mirova
