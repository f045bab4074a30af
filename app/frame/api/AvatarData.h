#pragma once

#include <cstdint>
#include <string>

#include "app/assets/AssetType.h"
#include "app/assets/OverrideAssetHash.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// One costume model of a talent, converted from the character list's record.
// (The app builds its Asset records from the list records directly; this plain
// record serves tools and debugging views.)
class AvatarData {
public:
    explicit AvatarData(const RequestGetCharacters::VrmData& data)
        : id(data.id),
          category(data.category),
          display_name(data.display_name),
          asset_no(data.asset_no),
          asset_name(data.asset_name),
          thumbnailAssetName(data.thumbnail),
          parameter(data.parameter),
          priority(data.priority),
          overrideAssetHash(OverrideAssetHash::Instance(data.hash)) {}

    std::int32_t id;
    AssetType category;
    std::string display_name;
    std::int32_t asset_no;
    std::string asset_name;
    std::string thumbnailAssetName;
    std::string parameter;
    std::int32_t priority;
    OverrideAssetHash overrideAssetHash;
};

}  // namespace mirova
