#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/frame/api/RequestGetCharacters.h"

namespace mirova {

// The costume models of one character; the first is its default costume.
class CharacterVrmList {
public:
    CharacterVrmList(int characterId, std::vector<AssetPtr> assets)
        : characterId(characterId), assets(std::move(assets)) {}

    static std::shared_ptr<CharacterVrmList> InstanceByCharacter(const Character& character) {
        return std::make_shared<CharacterVrmList>(character.CharacterId(), character.VrmAssets());
    }
    static std::shared_ptr<CharacterVrmList> InstanceByCharacterData(
        const RequestGetCharacters::CharacterData& data) {
        std::vector<AssetPtr> list;
        list.reserve(data.vrms.size());
        for (const auto& v : data.vrms) list.push_back(Asset::InstanceByVrmData(v));
        return std::make_shared<CharacterVrmList>(data.id, std::move(list));
    }

    int GetCharacterId() const { return characterId; }
    const std::vector<AssetPtr>& GetList() const { return assets; }
    // The first costume. A character without costumes has no default: that
    // is refused with std::out_of_range rather than read past the list.
    AssetPtr GetDefaultAsset() const {
        if (assets.empty())
            throw std::out_of_range("character " + std::to_string(characterId) + " has no costume");
        return assets.front();
    }

private:
    int characterId;
    std::vector<AssetPtr> assets;
};

}  // namespace mirova
