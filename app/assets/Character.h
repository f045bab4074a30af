#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/OfficeType.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// A talent character. (Character record, kept with the asset records because
// each refers to the other; to be reconciled with the character module.)
class Character {
public:
    static constexpr int EMPTY_CHARACTER_ID = -1;
    static constexpr int EMPTY_ITEM_ID = -1;

    Character(int characterId, std::string name, OfficeType officeType, std::string thumbnail,
              int itemIdForDefault, int itemIdForSmile, int itemIdForAngry, int itemIdForSad,
              int itemIdForAshamed, int itemIdForSurprise, std::vector<AssetPtr> vrmAssets,
              std::optional<std::string> tweetTag);

    // One entry of the character list: facial item ids 0, no share tag.
    static std::shared_ptr<Character> InstanceByTalentData(const RequestGetCharacters::CharacterData& data);
    // Id 2, office 1, no costumes, facial item ids -1.
    static std::shared_ptr<Character> InstanceDefaultCharacter();
    // The same with id -1.
    static std::shared_ptr<Character> InstanceEmpty();

    int CharacterId() const { return characterId; }
    const std::string& Name() const { return name; }
    const mirova::OfficeType& OfficeType() const { return officeType; }
    const std::string& Thumbnail() const { return thumbnail; }
    int ItemIdForDefault() const { return itemIdForDefault; }
    int ItemIdForSmile() const { return itemIdForSmile; }
    int ItemIdForAngry() const { return itemIdForAngry; }
    int ItemIdForSad() const { return itemIdForSad; }
    int ItemIdForAshamed() const { return itemIdForAshamed; }
    int ItemIdForSurprise() const { return itemIdForSurprise; }
    const std::vector<AssetPtr>& VrmAssets() const { return vrmAssets; }
    const std::optional<std::string>& TweetTag() const { return tweetTag; }

    bool IsEmpty() const { return characterId == EMPTY_CHARACTER_ID; }
    bool IsSame(const Character& other) const { return characterId == other.characterId; }

private:
    int characterId;
    std::string name;
    mirova::OfficeType officeType;
    std::string thumbnail;
    int itemIdForDefault, itemIdForSmile, itemIdForAngry, itemIdForSad, itemIdForAshamed, itemIdForSurprise;
    std::vector<AssetPtr> vrmAssets;
    std::optional<std::string> tweetTag;
};

}  // namespace mirova
