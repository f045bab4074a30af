/*
 * Builds the costume picker's buttons in two stages: the first Instance settles which owned
 * costume is selected, and the second makes one button per asset. GetList then filters the
 * finished buttons by office group.
 */
#include "app/characters/ClothSelectThumbnailButtonDataList.h"

#include "app/characters/GenerateClothSelectThumbnailButtonData.h"

namespace mirova {

std::shared_ptr<ClothSelectThumbnailButtonDataList> ClothSelectThumbnailButtonDataList::Instance(
    const PlayerObtainedCharacterAssetForListViews& owned, int selectedAssetId) {
    const auto& entries = owned.GetVrmAssets();
    if (entries.empty()) return nullptr;
    // The first entry is the fallback. With ids 5, 7 and 8, a selectedAssetId of 7 picks the
    // second entry, while 9 matches none and leaves 5 selected.
    const PlayerObtainedCharacterAssetForListView* selected = &entries.front();
    for (const auto& e : entries) {
        if (e.GetAsset() && e.GetAsset()->IsSameAsset(selectedAssetId)) {
            selected = &e;
            break;
        }
    }
    std::vector<AssetPtr> assets;
    assets.reserve(entries.size());
    for (const auto& e : entries) assets.push_back(e.GetAsset());
    return Instance(owned.GetCharacter(), Assets(std::move(assets)), selected->GetAsset().get());
}

std::shared_ptr<ClothSelectThumbnailButtonDataList> ClothSelectThumbnailButtonDataList::Instance(
    std::shared_ptr<Character> character, const Assets& assets, const Asset* selectedAsset) {
    List list;
    list.reserve(assets.GetList().size());
    for (const auto& a : assets.GetList())
        list.push_back(GenerateClothSelectThumbnailButtonData::Generate(character, a, selectedAsset));
    // The character is moved only here, after the loop, because each Generate call still needs it.
    return std::make_shared<ClothSelectThumbnailButtonDataList>(std::move(character), std::move(list));
}

ClothSelectThumbnailButtonDataList::List ClothSelectThumbnailButtonDataList::GetList(const GroupType& group) const {
    List out;
    for (const auto& d : list) {
        const auto c = d->GetCharacter();
        // Buttons without a character are left out. The new list shares the button objects with
        // the full one.
        if (c && group.IsSame(c->OfficeType())) out.push_back(d);
    }
    return out;
}

}  // namespace mirova
