/*
 * Builds the button data for a set of backgrounds, either from the full view model, whose
 * backgrounds are picked out first, or from entries chosen by the caller.
 */
#pragma once

#include <vector>

#include "app/assets/BackGroundPushThumbnailButtonData.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"

namespace mirova {

// The background buttons' data, one per owned background, in list order.
class BackGroundPushThumbnailButtonDataList {
public:
    explicit BackGroundPushThumbnailButtonDataList(std::vector<BackGroundPushThumbnailButtonData> list)
        : list(std::move(list)) {}

    static BackGroundPushThumbnailButtonDataList Instance(
        const PlayerObtainedCharacterAssetForListViews& models) {
        return Instance(models.GetBackGroundAssets());
    }
    // Does no filtering of its own: each entry passed in becomes a button, and an empty vector
    // gives an empty list.
    static BackGroundPushThumbnailButtonDataList Instance(
        const std::vector<PlayerObtainedCharacterAssetForListView>& entries) {
        std::vector<BackGroundPushThumbnailButtonData> out;
        out.reserve(entries.size());
        // The selection is captured here, so a later change of background needs a newly built
        // list.
        for (const auto& e : entries) out.push_back(BackGroundPushThumbnailButtonData::Instance(e));
        return BackGroundPushThumbnailButtonDataList(std::move(out));
    }

    const std::vector<BackGroundPushThumbnailButtonData>& GetList() const { return list; }

private:
    std::vector<BackGroundPushThumbnailButtonData> list;
};

}  // namespace mirova
