/*
 * Pairs a copy of one owned costume entry with a selected flag and answers the button's questions
 * from that pair. Name and thumbnail are read from the entry's asset on each call, while the flag
 * stays as it was at construction.
 */
#pragma once

#include <memory>

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/characters/IPushThumbnailButtonData.h"

namespace mirova {

// A push button of an owned costume entry.
class ClothPushThumbnailButtonData : public IPushThumbnailButtonData {
public:
    ClothPushThumbnailButtonData(PlayerObtainedCharacterAssetForListView asset, bool isSelected)
        : asset(std::move(asset)), isSelected(isSelected) {}
    // Copies the entry's selected flag as it is now.
    static std::shared_ptr<ClothPushThumbnailButtonData> Instance(const PlayerObtainedCharacterAssetForListView& entry) {
        return std::make_shared<ClothPushThumbnailButtonData>(entry, entry.IsSelected());
    }

    // An entry without an asset gives an empty name, and likewise an empty thumbnail, instead of
    // dereferencing null.
    std::string GetName() const override { return GetAsset() ? GetAsset()->GetDisplayName() : std::string(); }
    std::string GetThumbnail() const override {
        return GetAsset() ? GetAsset()->GetThumbnailAssetName() : std::string();
    }
    bool IsDownloaded() const override { return true; }
    bool IsSelected() const override { return isSelected; }
    const AssetPtr& GetAsset() const { return asset.GetAsset(); }
    const PlayerObtainedCharacterAssetForListView& GetPlayerObtainedCharacterAsset() const { return asset; }

private:
    PlayerObtainedCharacterAssetForListView asset;
    // Never updated: a later selection change shows only in a newly made button.
    bool isSelected;
};

}  // namespace mirova
