/*
 * Builds character records from a server entry or from fixed values. The fixed records let a
 * caller hold a real object where no matching character was found, instead of a null pointer. The
 * fields are private and have no setters, so what the constructor receives is what the getters
 * keep returning.
 */
#include "app/assets/Character.h"

#include <utility>

namespace mirova {

Character::Character(int characterId, std::string name, mirova::OfficeType officeType, std::string thumbnail,
                     int itemIdForDefault, int itemIdForSmile, int itemIdForAngry, int itemIdForSad,
                     int itemIdForAshamed, int itemIdForSurprise, std::vector<AssetPtr> vrmAssets,
                     std::optional<std::string> tweetTag)
    : characterId(characterId),
      name(std::move(name)),
      officeType(officeType),
      thumbnail(std::move(thumbnail)),
      itemIdForDefault(itemIdForDefault),
      itemIdForSmile(itemIdForSmile),
      itemIdForAngry(itemIdForAngry),
      itemIdForSad(itemIdForSad),
      itemIdForAshamed(itemIdForAshamed),
      itemIdForSurprise(itemIdForSurprise),
      vrmAssets(std::move(vrmAssets)),
      tweetTag(std::move(tweetTag)) {}

std::shared_ptr<Character> Character::InstanceByTalentData(const RequestGetCharacters::CharacterData& data) {
    std::vector<AssetPtr> vrms;
    vrms.reserve(data.vrms.size());
    // The server's order is kept because CharacterVrmList takes the first costume as the default
    // one.
    for (const auto& v : data.vrms) vrms.push_back(Asset::InstanceByVrmData(v));
    return std::make_shared<Character>(data.id, data.name, mirova::OfficeType::Instance(data.office),
                                       data.thumbnail, 0, 0, 0, 0, 0, 0, std::move(vrms), std::nullopt);
}

// Characters falls back to this record when a lookup fails. Its id is 2, not EMPTY_CHARACTER_ID,
// so IsEmpty() is false for it. Its tag is an empty string that is present, unlike the nullopt of
// a converted server entry.
std::shared_ptr<Character> Character::InstanceDefaultCharacter() {
    return std::make_shared<Character>(2, "", mirova::OfficeType::InstanceDefault(), "", EMPTY_ITEM_ID,
                                       EMPTY_ITEM_ID, EMPTY_ITEM_ID, EMPTY_ITEM_ID, EMPTY_ITEM_ID,
                                       EMPTY_ITEM_ID, std::vector<AssetPtr>{}, std::string());
}

// The id alone marks this record as empty, since IsEmpty() compares nothing else.
std::shared_ptr<Character> Character::InstanceEmpty() {
    return std::make_shared<Character>(EMPTY_CHARACTER_ID, "", mirova::OfficeType::InstanceDefault(), "",
                                       EMPTY_ITEM_ID, EMPTY_ITEM_ID, EMPTY_ITEM_ID, EMPTY_ITEM_ID,
                                       EMPTY_ITEM_ID, EMPTY_ITEM_ID, std::vector<AssetPtr>{}, std::string());
}

}  // namespace mirova
