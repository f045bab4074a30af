#pragma once

#include <memory>
#include <vector>

#include "app/assets/Characters.h"
#include "app/assets/GroupType.h"
#include "app/characters/CharacterSelectThumbnailButtonData.h"

namespace mirova {

// The buttons of the character picker, in the character list's order.
class CharacterSelectThumbnailButtonDataList {
public:
    using List = std::vector<std::shared_ptr<CharacterSelectThumbnailButtonData>>;

    explicit CharacterSelectThumbnailButtonDataList(List list) : list(std::move(list)) {}

    // Selected: the character with the id of `selected`.
    static std::shared_ptr<CharacterSelectThumbnailButtonDataList> Instance(const Characters& characters,
                                                                            const Character* selected);
    // Selected: the characters with the id of either group's pick.
    static std::shared_ptr<CharacterSelectThumbnailButtonDataList> Instance(
        const Characters& characters, const Character* selectedCharacterForVellcast,
        const Character* selectedCharacterForBrightune);

    const List& GetList() const { return list; }
    // A new list of the buttons whose character's office belongs to the group.
    List GetList(const GroupType& group) const;

private:
    List list;
};

}  // namespace mirova
