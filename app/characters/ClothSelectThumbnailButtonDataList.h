#pragma once

#include <memory>
#include <vector>

#include "app/assets/Assets.h"
#include "app/assets/GroupType.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/ClothSelectThumbnailButtonData.h"

namespace mirova {

// The buttons of the costume picker: the costumes of one character.
class ClothSelectThumbnailButtonDataList {
public:
    using List = std::vector<std::shared_ptr<ClothSelectThumbnailButtonData>>;

    ClothSelectThumbnailButtonDataList(std::shared_ptr<Character> character, List list)
        : character(std::move(character)), list(std::move(list)) {}

    // The owned costumes; the one with selectedAssetId is selected, else the
    // first. nullptr when there is no costume entry at all.
    static std::shared_ptr<ClothSelectThumbnailButtonDataList> Instance(
        const PlayerObtainedCharacterAssetForListViews& owned, int selectedAssetId);
    // One button per asset, selected when it has the selected asset's id.
    static std::shared_ptr<ClothSelectThumbnailButtonDataList> Instance(std::shared_ptr<Character> character,
                                                                        const Assets& assets,
                                                                        const Asset* selectedAsset);

    const std::shared_ptr<Character>& GetCharacter() const { return character; }
    const List& GetList() const { return list; }
    // A new list of the buttons whose character's office belongs to the group.
    List GetList(const GroupType& group) const;

private:
    std::shared_ptr<Character> character;
    List list;
};

}  // namespace mirova
