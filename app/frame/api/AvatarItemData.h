#pragma once

#include <cstdint>
#include <string>

#include "app/assets/AssetType.h"
#include "app/assets/OverrideAssetHash.h"
#include "app/frame/api/RequestGetCharacterAssets.h"

namespace mirova {

// One asset of a character (pose, motion, background, ...), converted from the
// character-asset list's record. A plain record beside the app's Asset.
class AvatarItemData {
public:
    explicit AvatarItemData(const RequestGetCharacterAssets::CharacterAsset& data)
        : Id(data.id),
          Category(data.category),
          DisplayName(data.display_name),
          AssetNo(data.asset_no),
          AssetName(data.asset_name),
          Thumbnail(data.thumbnail),
          Parameter(data.parameter),
          Priority(data.priority),
          Hash(OverrideAssetHash::Instance(data.hash)) {}

    std::int32_t Id;
    AssetType Category;
    std::string DisplayName;
    std::int32_t AssetNo;
    std::string AssetName;
    std::string Thumbnail;
    std::string Parameter;
    std::int32_t Priority;
    OverrideAssetHash Hash;
};

}  // namespace mirova
