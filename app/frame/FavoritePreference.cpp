/*
 * Finds a character's entry by a linear search and creates it, initially false, on the first
 * request; merely asking therefore adds to the list.
 */
#include "app/frame/FavoritePreference.h"

namespace mirova {

std::string FavoritePreference::KeyFor(int characterId) {
    return "FavoritePreference-IsFavorite-" + std::to_string(characterId);
}

PrefsDataBool& FavoritePreference::IsFavoriteByCharacterId(int characterId) {
    for (auto& [id, entry] : list)
        if (id == characterId) return *entry;
    // The list holds pointers, so references returned earlier stay valid when the vector grows.
    list.emplace_back(characterId, std::make_unique<PrefsDataBool>(KeyFor(characterId), false));
    return *list.back().second;
}

}  // namespace mirova
