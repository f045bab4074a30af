/*
 * Pairs a character with a list of assets, taken either from the user's asset records for the
 * displayed character or from a costume list. The assets are never null, but the character may be,
 * so callers check GetCharacter() first.
 */
#include "app/assets/CharacterAssets.h"

#include "app/assets/Characters.h"
#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

std::shared_ptr<CharacterAssets> CharacterAssets::InstanceDefault() {
    return std::make_shared<CharacterAssets>(nullptr, Assets::InstanceEmpty());
}

std::shared_ptr<CharacterAssets> CharacterAssets::InstanceByCharacterAsset(
    const std::vector<RequestGetCharacterAssets::CharacterAsset>& records) {
    auto& hub = CommonDataProvider::Instance();
    const auto prefs = MakeCharacterIdByPrefs::Instance(hub.PrefsDataProvider().DisplayCharacter());
    const bool first = prefs.GetGroupType().GetValue() == GroupType::TYPE_VELLCAST;
    const int id = first ? prefs.CharacterIdForVellcast() : prefs.CharacterIdForBrightune();
    // Without a character list every id is unknown: the lookup's fallback applies.
    const Characters none(std::vector<std::shared_ptr<Character>>{});
    const Characters& list = hub.Characters ? *hub.Characters : none;
    // Never null: an unknown id gives the default character. `first` chose the id above and here
    // names the group whose stored choice is reset on a miss.
    auto character = list.GetCharacterByCharacterId(id, first);
    // The office is read before the next line moves `character` away.
    auto assets = Assets::InstanceByGetCharacterAssets(records, character->OfficeType());
    return std::make_shared<CharacterAssets>(std::move(character), std::move(assets));
}

std::shared_ptr<CharacterAssets> CharacterAssets::InstanceByCharacterAndAssetList(
    std::shared_ptr<Character> character, const CharactersVrmList& vrmList) {
    std::vector<AssetPtr> list;
    if (character) {
        // A null lookup result leaves the list empty, just as a null character does.
        if (auto costumes = vrmList.GetCharacterVrmListByCharacter(*character)) list = costumes->GetList();
    }
    return std::make_shared<CharacterAssets>(std::move(character), std::make_shared<Assets>(std::move(list)));
}

}  // namespace mirova
