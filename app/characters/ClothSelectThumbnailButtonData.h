/*
 * Holds a character, one of its costumes and a selected flag, all set at construction, and answers
 * the picker's questions from them. The downloaded and favourite answers are constants that do not
 * depend on the costume.
 */
#pragma once

#include <memory>

#include "app/assets/Asset.h"
#include "app/characters/ISelectThumbnailButtonData.h"

namespace mirova {

// A costume picker button: the costume's display name and thumbnail; no favourite mark.
class ClothSelectThumbnailButtonData : public ISelectThumbnailButtonData {
public:
    static constexpr bool NEED_FAVORITE = false;

    // The selected flag is decided by the caller; this class does not compare assets itself.
    ClothSelectThumbnailButtonData(std::shared_ptr<Character> character, AssetPtr asset, bool isSelected)
        : character(std::move(character)), asset(std::move(asset)), isSelected(isSelected) {}

    std::shared_ptr<Character> GetCharacter() const override { return character; }
    // A null asset is allowed and gives an empty name and thumbnail.
    std::string GetName() const override { return asset ? asset->GetDisplayName() : std::string(); }
    std::string GetThumbnail() const override { return asset ? asset->GetThumbnailAssetName() : std::string(); }
    bool IsSelected() const override { return isSelected; }
    bool IsDownloaded() const override { return true; }
    bool IsFavorite() const override { return false; }
    bool NeedFavorite() const override { return NEED_FAVORITE; }
    const AssetPtr& GetAsset() const { return asset; }

private:
    std::shared_ptr<Character> character;
    AssetPtr asset;
    bool isSelected;
};

}  // namespace mirova
