#pragma once

#include <memory>
#include <vector>

#include "app/characters/CharacterSelectThumbnailButtonData.h"

namespace mirova {

class GenerateCharacterSelectThumbnailButtonData {
public:
    // Selected when the two characters have the same id; never a favourite.
    static std::shared_ptr<CharacterSelectThumbnailButtonData> Generate(const std::shared_ptr<Character>& target,
                                                                        const Character* selected) {
        const bool isSelected = target && selected && target->IsSame(*selected);
        return std::make_shared<CharacterSelectThumbnailButtonData>(target, isSelected, false);
    }
    // Selected when the character is the same as any of the selections.
    static std::shared_ptr<CharacterSelectThumbnailButtonData> Generate(
        const std::shared_ptr<Character>& target, const std::vector<const Character*>& selectedList) {
        bool isSelected = false;
        for (const auto* s : selectedList) isSelected = isSelected || (target && s && target->IsSame(*s));
        return std::make_shared<CharacterSelectThumbnailButtonData>(target, isSelected, false);
    }
};

}  // namespace mirova
