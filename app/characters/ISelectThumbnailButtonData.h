#pragma once

#include <memory>
#include <string>

#include "app/assets/Character.h"

namespace mirova {

// What a character or costume picker button shows.
class ISelectThumbnailButtonData {
public:
    virtual ~ISelectThumbnailButtonData() = default;
    virtual std::shared_ptr<Character> GetCharacter() const = 0;
    virtual std::string GetName() const = 0;
    // The thumbnail's asset name.
    virtual std::string GetThumbnail() const = 0;
    virtual bool IsSelected() const = 0;
    virtual bool IsDownloaded() const = 0;
    virtual bool IsFavorite() const = 0;
    // Whether the button offers the favourite mark at all.
    virtual bool NeedFavorite() const = 0;
};

}  // namespace mirova
