#pragma once

#include <memory>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/OfficeType.h"
#include "app/frame/PrefsDataInt.h"
#include "app/frame/api/RequestGetCharacterAssets.h"

namespace mirova {

// A list of assets.
class Assets {
public:
    explicit Assets(std::vector<AssetPtr> list) : list(std::move(list)) {}
    static std::shared_ptr<Assets> InstanceEmpty() {
        return std::make_shared<Assets>(std::vector<AssetPtr>{});
    }

    // The character-asset records in their order, without the backgrounds
    // meant for other offices.
    static std::shared_ptr<Assets> InstanceByGetCharacterAssets(
        const std::vector<RequestGetCharacterAssets::CharacterAsset>& records, const OfficeType& office);
    // Backgrounds name the offices they are for; everything else is for all.
    static bool CheckAllowOfficeAsset(const Asset& asset, const OfficeType& office);

    const std::vector<AssetPtr>& GetList() const { return list; }
    // The first asset whose asset id is the entry's current value, or nullptr.
    AssetPtr FindByPrefsAssetId(PrefsDataInt& prefs) const;

private:
    std::vector<AssetPtr> list;
};

}  // namespace mirova
