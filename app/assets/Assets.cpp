/*
 * Turns character-asset records into a filtered list and searches such a list by id. Each record
 * becomes an asset first, because the office check reads the asset's own parameters.
 */
#include "app/assets/Assets.h"

#include "app/assets/BackGroundData.h"

namespace mirova {

std::shared_ptr<Assets> Assets::InstanceByGetCharacterAssets(
    const std::vector<RequestGetCharacterAssets::CharacterAsset>& records, const OfficeType& office) {
    std::vector<AssetPtr> out;
    for (const auto& r : records) {
        auto asset = Asset::InstanceByCharacterAsset(r);
        if (CheckAllowOfficeAsset(*asset, office)) out.push_back(std::move(asset));
    }
    return std::make_shared<Assets>(std::move(out));
}

bool Assets::CheckAllowOfficeAsset(const Asset& asset, const OfficeType& office) {
    if (!asset.GetAssetType().IsBackGround()) return true;
    const auto data = asset.GetJsonObject<BackGroundData>();
    // No record, no office key or an empty list means no restriction, so the background is kept.
    if (!data || !data->officeType || data->officeType->empty()) return true;
    return office.IsAllowOfficeAsset(*data->officeType);
}

AssetPtr Assets::FindByPrefsAssetId(PrefsDataInt& prefs) const {
    // Read once, so the whole search compares against one number.
    const int wanted = prefs.GetValue();
    for (const auto& a : list) {
        if (a && a->GetAssetId() == wanted) return a;
    }
    return nullptr;
}

}  // namespace mirova
