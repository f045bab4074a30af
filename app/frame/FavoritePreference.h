#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/PrefsDataBool.h"

namespace mirova {

// Which characters the user marked as favourites, one entry per character id.
class FavoritePreference {
public:
    using FavoriteList = std::vector<std::pair<int, std::unique_ptr<PrefsDataBool>>>;

    // "FavoritePreference-IsFavorite-" followed by the id in plain decimal.
    static std::string KeyFor(int characterId);

    PrefsDataBool& IsFavoriteByCharacterId(int characterId);
    const FavoriteList& IsFavorite() const { return list; }

private:
    FavoriteList list;
};

}  // namespace mirova
