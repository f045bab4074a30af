#pragma once

#include <memory>
#include <vector>

#include "app/assets/Assets.h"
#include "app/assets/Character.h"
#include "app/assets/CharactersVrmList.h"
#include "app/frame/api/RequestGetCharacterAssets.h"

namespace mirova {

// A character with the assets the user owns for it.
class CharacterAssets {
public:
    CharacterAssets(std::shared_ptr<Character> character, std::shared_ptr<Assets> assets)
        : character(std::move(character)), assets(assets ? std::move(assets) : Assets::InstanceEmpty()) {}

    // No character, no assets.
    static std::shared_ptr<CharacterAssets> InstanceDefault();
    // The displayed character (from the display preferences, looked up in the
    // hub's character list) with the records that its office may show.
    static std::shared_ptr<CharacterAssets> InstanceByCharacterAsset(
        const std::vector<RequestGetCharacterAssets::CharacterAsset>& records);
    // The character with its costume list as its assets (a select menu's choice).
    static std::shared_ptr<CharacterAssets> InstanceByCharacterAndAssetList(
        std::shared_ptr<Character> character, const CharactersVrmList& vrmList);

    const std::shared_ptr<Character>& GetCharacter() const { return character; }
    const std::shared_ptr<Assets>& GetAssets() const { return assets; }

private:
    std::shared_ptr<Character> character;
    std::shared_ptr<Assets> assets;
};

}  // namespace mirova
