#pragma once

#include <memory>

#include "app/assets/Asset.h"

namespace mirova {

// One entry of a menu list: an asset and whether it is the one shown.
class PlayerObtainedCharacterAssetForListView {
public:
    // The empty entry (a graph variable's starting value).
    PlayerObtainedCharacterAssetForListView() : isSelected(false) {}
    PlayerObtainedCharacterAssetForListView(AssetPtr asset, bool isSelected)
        : asset(std::move(asset)), isSelected(isSelected) {}

    static PlayerObtainedCharacterAssetForListView InstanceEmpty() { return {nullptr, false}; }
    static PlayerObtainedCharacterAssetForListView InstanceByAsset(AssetPtr asset) {
        return {std::move(asset), false};
    }
    // Selected when a selected asset is given and has the same asset id.
    static PlayerObtainedCharacterAssetForListView InstanceByAssetAndSelectedAsset(
        AssetPtr asset, const Asset* selectedAsset) {
        const bool selected = selectedAsset && asset && asset->IsSameAsset(selectedAsset);
        return {std::move(asset), selected};
    }

    bool IsEmpty() const { return asset == nullptr; }
    const AssetPtr& GetAsset() const { return asset; }
    bool IsSelected() const { return isSelected; }

private:
    AssetPtr asset;
    bool isSelected;
};

}  // namespace mirova
