#pragma once

#include <string>

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/characters/IPushThumbnailButtonData.h"

namespace mirova {

// What one background button of the character panel shows: the entry's asset
// and whether it is the one shown (copied when the datum is made). Backgrounds
// count as downloaded whether or not their bundle is on the device.
class BackGroundPushThumbnailButtonData : public IPushThumbnailButtonData {
public:
    explicit BackGroundPushThumbnailButtonData(PlayerObtainedCharacterAssetForListView entry)
        : asset(std::move(entry)), isSelected(asset.IsSelected()) {}

    static BackGroundPushThumbnailButtonData Instance(const PlayerObtainedCharacterAssetForListView& entry) {
        return BackGroundPushThumbnailButtonData(entry);
    }

    std::string GetName() const override {
        return asset.GetAsset() ? asset.GetAsset()->GetDisplayName() : std::string();
    }
    std::string GetThumbnail() const override {
        return asset.GetAsset() ? asset.GetAsset()->GetThumbnailAssetName() : std::string();
    }
    bool IsDownloaded() const override { return true; }
    bool IsSelected() const override { return isSelected; }
    const PlayerObtainedCharacterAssetForListView& GetPlayerObtainedCharacterAsset() const { return asset; }
    const AssetPtr& GetAsset() const { return asset.GetAsset(); }

private:
    PlayerObtainedCharacterAssetForListView asset;
    bool isSelected;
};

}  // namespace mirova
