/*
 * Turns the stored display choice into a costume: the stored character id selects a costume list,
 * and the stored costume id is then searched for in it.
 */
#include "app/characters/MakeCharacterByPrefs.h"

#include "app/assets/MakeCharacterIdByPrefs.h"

namespace mirova {

AssetPtr MakeCharacterByPrefs::MakeCharacterVrmAsset(DisplayCharacter& displayCharacter,
                                                     const CharactersVrmList& charactersVrmList) {
    const auto prefs = MakeCharacterIdByPrefs::Instance(displayCharacter);
    const auto list = charactersVrmList.GetCharacterVrmListByCharacterId(prefs.GetCharacterId());
    if (!list || list->GetList().empty()) return nullptr;
    for (const auto& a : list->GetList()) {
        if (a && a->IsSameAsset(prefs.GetCharacterVrmId())) return a;
    }
    // The empty check above is what makes front() valid here.
    return list->GetList().front();
}

}  // namespace mirova
