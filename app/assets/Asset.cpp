/*
 * Builds assets from server records, from loose values or as the empty placeholder, and implements
 * their comparison and parameter helpers. Both record factories go through one template, so a
 * change to the field mapping reaches both kinds of record. The blank test here guards the JSON
 * reader in the header, which must not hand empty text to the parser.
 */
#include "app/assets/Asset.h"

#include <utility>

namespace mirova {

namespace {
// Relies only on the member names, so the two record types need no common base; a record lacking
// one of them fails to compile.
template <class Record>
std::shared_ptr<Asset> FromRecord(const Record& r) {
    // The item id and the asset id are both 32-bit integers and four strings follow each other, so
    // swapped arguments would compile unnoticed.
    return std::make_shared<Asset>(AssetType(r.category), r.id, r.asset_no, r.display_name, r.asset_name,
                                   r.thumbnail, r.parameter, r.priority, std::nullopt,
                                   OverrideAssetHash::Instance(r.hash));
}
}  // namespace

Asset::Asset(AssetType assetType, std::int32_t itemId, std::int32_t assetId, std::string displayName,
             std::string assetName, std::string thumbnailAssetName, std::string param, std::int32_t index,
             std::optional<std::string> advancedDireName, OverrideAssetHash overrideAssetHash)
    : assetType(assetType),
      itemId(itemId),
      assetId(assetId),
      displayName(std::move(displayName)),
      assetName(std::move(assetName)),
      thumbnailAssetName(std::move(thumbnailAssetName)),
      param(std::move(param)),
      index(index),
      advancedDireName(std::move(advancedDireName)),
      overrideAssetHash(std::move(overrideAssetHash)) {}

std::shared_ptr<Asset> Asset::InstanceByVrmData(const RequestGetCharacters::VrmData& data) {
    return FromRecord(data);
}

std::shared_ptr<Asset> Asset::InstanceByCharacterAsset(
    const RequestGetCharacterAssets::CharacterAsset& data) {
    return FromRecord(data);
}

std::shared_ptr<Asset> Asset::InstanceByMinimum(std::int32_t category, std::string assetName,
                                                std::string parameter, std::optional<std::string> hash,
                                                std::optional<std::string> advancedDireName,
                                                std::int32_t itemId, std::int32_t assetId,
                                                std::string displayName, std::string thumbnailAssetName,
                                                std::int32_t index) {
    // The parameter order differs from the constructor's, where the ids come before the strings.
    // The strings are moved out and must not be read after this.
    return std::make_shared<Asset>(AssetType(category), itemId, assetId, std::move(displayName),
                                   std::move(assetName), std::move(thumbnailAssetName), std::move(parameter),
                                   index, std::move(advancedDireName),
                                   OverrideAssetHash::Instance(std::move(hash)));
}

std::shared_ptr<Asset> Asset::InstanceEmpty() {
    return std::make_shared<Asset>(AssetType::InstanceFacial(), EMPTY_ID, EMPTY_ID, "", "", "", "", 0,
                                   std::nullopt, OverrideAssetHash::InstanceEmpty());
}

bool Asset::IsSameItemId(const Asset* other) const {
    // Testing the other id is enough: an empty asset here holds -1, which cannot equal an id that
    // passed the test. Two empty assets are therefore not the same item, though the overload
    // taking a number does match -1 with -1.
    return other && other->itemId != EMPTY_ID && other->itemId == itemId;
}

std::vector<std::string> Asset::MakeParamToList(char separator) const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = param.find(separator, start);
        if (at == std::string::npos) {
            // The rest after the last separator is always added: "a,,b" split at a comma gives
            // "a", "" and "b", "a," gives "a" and "", and an empty parameter gives one empty piece
            // rather than an empty list.
            out.push_back(param.substr(start));
            return out;
        }
        out.push_back(param.substr(start, at - start));
        start = at + 1;
    }
}

bool Asset::IsBlank(std::string_view text) {
    // Empty text also yields npos, so it counts as blank.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace mirova
