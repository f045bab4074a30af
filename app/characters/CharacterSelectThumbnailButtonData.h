/*
 * Supplies a picker button with its data from a shared character and two flags fixed at
 * construction. When the selection or a favourite changes, a new object is needed, as there is no
 * setter.
 */
#pragma once

#include <memory>

#include "app/characters/ISelectThumbnailButtonData.h"

namespace mirova {

// A character picker button: the character's name and thumbnail, with the
// favourite mark offered.
class CharacterSelectThumbnailButtonData : public ISelectThumbnailButtonData {
public:
    static constexpr bool NEED_FAVORITE = true;

    CharacterSelectThumbnailButtonData(std::shared_ptr<Character> character, bool isSelected, bool isFavorite)
        : character(std::move(character)), isSelected(isSelected), isFavorite(isFavorite) {}

    std::shared_ptr<Character> GetCharacter() const override { return character; }
    // A null character is accepted and gives an empty name here and an empty thumbnail below.
    std::string GetName() const override { return character ? character->Name() : std::string(); }
    std::string GetThumbnail() const override { return character ? character->Thumbnail() : std::string(); }
    bool IsSelected() const override { return isSelected; }
    // This kind of button reports its character as present in every case, whatever the character
    // is.
    bool IsDownloaded() const override { return true; }
    bool IsFavorite() const override { return isFavorite; }
    bool NeedFavorite() const override { return NEED_FAVORITE; }

private:
    std::shared_ptr<Character> character;
    bool isSelected;
    bool isFavorite;
};

}  // namespace mirova
