#pragma once

#include <memory>

#include "app/characters/ISelectThumbnailButtonData.h"

namespace mirova {

// A favourite change: the button's datum and the new state.
struct FavoriteButtonData {
    std::shared_ptr<ISelectThumbnailButtonData> data;
    bool isFavorite = false;
};

}  // namespace mirova
