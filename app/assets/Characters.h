#pragma once

#include <memory>
#include <vector>

#include "app/assets/Character.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// The character list. (Character record; to be reconciled with the character module.)
class Characters {
public:
    explicit Characters(std::vector<std::shared_ptr<Character>> characters)
        : characters(std::move(characters)) {}

    static std::shared_ptr<Characters> InstanceByResponseContentGetCharacters(
        const std::vector<RequestGetCharacters::CharacterData>& list);

    const std::vector<std::shared_ptr<Character>>& GetList() const { return characters; }

    // The first character with the id. When there is none the stored display
    // choice of that group is reset and the default character answers.
    std::shared_ptr<Character> GetCharacterByCharacterId(int characterId, bool isVellcast) const;

private:
    std::vector<std::shared_ptr<Character>> characters;
};

}  // namespace mirova
