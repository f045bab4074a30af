#pragma once

#include <memory>

#include "app/characters/ClothSelectThumbnailButtonData.h"

namespace mirova {

class GenerateClothSelectThumbnailButtonData {
public:
    // Selected when a selected asset is given and has the target's asset id.
    static std::shared_ptr<ClothSelectThumbnailButtonData> Generate(const std::shared_ptr<Character>& character,
                                                                    const AssetPtr& targetAsset,
                                                                    const Asset* selectedAsset) {
        const bool isSelected = selectedAsset && targetAsset && targetAsset->IsSameAsset(selectedAsset);
        return std::make_shared<ClothSelectThumbnailButtonData>(character, targetAsset, isSelected);
    }
};

}  // namespace mirova
