#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/AssetType.h"
#include "app/assets/OverrideAssetHash.h"
#include "app/frame/PrefsDataInt.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// One item of a character (a costume model, a pose, a motion, a facial
// expression, a performance, a background or a thumbnail). Set once by a
// factory; only the cache of the parsed parameter changes later. Passed
// around as std::shared_ptr<Asset>; a null pointer is "no asset".
class Asset {
public:
    static constexpr std::int32_t EMPTY_ID = -1;

    Asset(AssetType assetType, std::int32_t itemId, std::int32_t assetId, std::string displayName,
          std::string assetName, std::string thumbnailAssetName, std::string param, std::int32_t index,
          std::optional<std::string> advancedDireName, OverrideAssetHash overrideAssetHash);

    // A costume record of the character list, and a record of the character-asset
    // list: the same members, mapped the same way, without an extra directory.
    static std::shared_ptr<Asset> InstanceByVrmData(const RequestGetCharacters::VrmData& data);
    static std::shared_ptr<Asset> InstanceByCharacterAsset(
        const RequestGetCharacterAssets::CharacterAsset& data);
    static std::shared_ptr<Asset> InstanceByMinimum(std::int32_t category, std::string assetName,
                                                    std::string parameter, std::optional<std::string> hash,
                                                    std::optional<std::string> advancedDireName,
                                                    std::int32_t itemId, std::int32_t assetId,
                                                    std::string displayName, std::string thumbnailAssetName,
                                                    std::int32_t index);
    // Kind 7, ids -1, empty texts, index 0: what a player holds while nothing plays.
    static std::shared_ptr<Asset> InstanceEmpty();

    const AssetType& GetAssetType() const { return assetType; }
    std::int32_t GetItemId() const { return itemId; }
    std::int32_t GetAssetId() const { return assetId; }
    const std::string& GetDisplayName() const { return displayName; }
    const std::string& GetAssetName() const { return assetName; }
    const std::string& GetThumbnailAssetName() const { return thumbnailAssetName; }
    const std::string& GetParam() const { return param; }
    const std::optional<std::string>& GetAdvancedDireName() const { return advancedDireName; }
    std::int32_t GetIndex() const { return index; }
    const OverrideAssetHash& GetOverrideAssetHash() const { return overrideAssetHash; }

    bool IsEmpty() const { return itemId == EMPTY_ID; }
    // The other is present, not empty, and has this item id.
    bool IsSameItemId(const Asset* other) const;
    bool IsSameItemId(std::int32_t otherItemId) const { return itemId == otherItemId; }
    // Asset ids only: the number selection marks and preferences store.
    bool IsSameAsset(const Asset* other) const { return other && other->assetId == assetId; }
    bool IsSameAsset(std::int32_t otherAssetId) const { return assetId == otherAssetId; }
    bool IsSameAsset(PrefsDataInt& prefs) const { return assetId == prefs.GetValue(); }

    // The parameter split at each separator, empty pieces kept.
    std::vector<std::string> MakeParamToList(char separator) const;

    // The parameter read as the record T (nlohmann from_json). Empty text (or
    // JSON null) gives nullptr and caches nothing. The first successful read
    // fixes the record type: asking for another one afterwards throws
    // std::bad_cast. Text that is not valid for T throws the mapper's error.
    template <class T>
    std::shared_ptr<const T> GetJsonObject() const {
        if (!paramObject) {
            if (IsBlank(param)) return nullptr;
            const auto json = nlohmann::json::parse(param);
            if (json.is_null()) return nullptr;
            auto parsed = std::make_shared<const T>(json.get<T>());
            paramObject = parsed;
            paramType = std::type_index(typeid(T));
            return parsed;
        }
        if (paramType != std::type_index(typeid(T))) throw std::bad_cast();
        return std::static_pointer_cast<const T>(paramObject);
    }

private:
    static bool IsBlank(std::string_view text);

    AssetType assetType;
    std::int32_t itemId;
    std::int32_t assetId;
    std::string displayName;
    std::string assetName;
    std::string thumbnailAssetName;
    std::string param;
    std::int32_t index;
    std::optional<std::string> advancedDireName;
    OverrideAssetHash overrideAssetHash;
    mutable std::shared_ptr<const void> paramObject;
    mutable std::type_index paramType = std::type_index(typeid(void));
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace mirova
