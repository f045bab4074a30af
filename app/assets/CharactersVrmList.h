/*
 * Converts the server's character records into one costume list per character and finds a list by
 * character id.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/assets/CharacterVrmList.h"

namespace mirova {

// The costume lists of every character of the character list.
class CharactersVrmList {
public:
    explicit CharactersVrmList(std::vector<std::shared_ptr<CharacterVrmList>> list) : list(std::move(list)) {}

    static std::shared_ptr<CharactersVrmList> InstanceByCharacterData(
        const std::vector<RequestGetCharacters::CharacterData>& records) {
        std::vector<std::shared_ptr<CharacterVrmList>> out;
        out.reserve(records.size());
        // A character without costumes still gets an entry, with an empty list. A lookup can
        // therefore succeed and GetDefaultAsset() on its result still throw.
        for (const auto& r : records) out.push_back(CharacterVrmList::InstanceByCharacterData(r));
        return std::make_shared<CharactersVrmList>(std::move(out));
    }

    const std::vector<std::shared_ptr<CharacterVrmList>>& GetList() const { return list; }
    // Matches by id alone; the costumes held by `character` itself are not consulted.
    std::shared_ptr<CharacterVrmList> GetCharacterVrmListByCharacter(const Character& character) const {
        return GetCharacterVrmListByCharacterId(character.CharacterId());
    }
    std::shared_ptr<CharacterVrmList> GetCharacterVrmListByCharacterId(int id) const {
        // Null entries are skipped, and with duplicate ids the first one wins.
        for (const auto& l : list) {
            if (l && l->GetCharacterId() == id) return l;
        }
        // Callers must check for this; CharacterAssets treats it as having no costumes.
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<CharacterVrmList>> list;
};

}  // namespace mirova
