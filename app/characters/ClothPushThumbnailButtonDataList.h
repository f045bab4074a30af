/*
 * Turns the owned costume entries into push buttons, one per entry, and keeps them as a fixed
 * list.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/ClothPushThumbnailButtonData.h"

namespace mirova {

// The push buttons of the owned costumes, in the lists' order.
class ClothPushThumbnailButtonDataList {
public:
    using List = std::vector<std::shared_ptr<ClothPushThumbnailButtonData>>;

    explicit ClothPushThumbnailButtonDataList(List list) : list(std::move(list)) {}
    static std::shared_ptr<ClothPushThumbnailButtonDataList> Instance(
        const PlayerObtainedCharacterAssetForListViews& owned) {
        List list;
        // Entries without an asset get a button too, so index i here matches index i of
        // GetVrmAssets. With no entries the result is an empty list, not nullptr.
        for (const auto& e : owned.GetVrmAssets()) list.push_back(ClothPushThumbnailButtonData::Instance(e));
        return std::make_shared<ClothPushThumbnailButtonDataList>(std::move(list));
    }
    const List& GetList() const { return list; }

private:
    List list;
};

}  // namespace mirova
