/*
 * Builds the parameter value from an asset's JSON, where a missing record or path also gives "",
 * and leaves the character check over the block list to CanUseByAssetId.
 */
#include "app/assets/SpecialParam.h"

#include "app/assets/CanUseByAssetId.h"
#include "app/assets/SpecialData.h"

namespace mirova {

SpecialParam SpecialParam::Instance(const Asset* asset) {
    std::string path;
    if (asset && !asset->IsEmpty()) {
        if (const auto data = asset->GetJsonObject<SpecialData>(); data && data->path) path = *data->path;
    }
    return SpecialParam(std::move(path), ParamBlockList::InstanceEmpty());
}

bool SpecialParam::CanPlayByCharacterAssetId(std::int32_t assetId) const {
    return CanUseByAssetId::Instance(assetId, list).GetValue();
}

}  // namespace mirova
