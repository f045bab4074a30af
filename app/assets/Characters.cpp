/*
 * Converts the server's character list and finds characters in it by id, with a fallback that also
 * touches the stored display choice.
 */
#include "app/assets/Characters.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

std::shared_ptr<Characters> Characters::InstanceByResponseContentGetCharacters(
    const std::vector<RequestGetCharacters::CharacterData>& list) {
    std::vector<std::shared_ptr<Character>> out;
    out.reserve(list.size());
    for (const auto& c : list) out.push_back(Character::InstanceByTalentData(c));
    return std::make_shared<Characters>(std::move(out));
}

std::shared_ptr<Character> Characters::GetCharacterByCharacterId(int characterId, bool isVellcast) const {
    for (const auto& c : characters) {
        if (c && c->CharacterId() == characterId) return c;
    }
    // Despite being const, a miss changes the preferences, so don't use this lookup as a mere test
    // for an id. The returned character has id 2, whatever id was asked for.
    CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter().SetInitialValue(isVellcast);
    return Character::InstanceDefaultCharacter();
}

}  // namespace mirova
