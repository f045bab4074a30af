/*
 * Builds one button per character, in the order of the source list, and filters the finished
 * buttons by office group. The two Instance overloads differ only in whether one pick or two are
 * compared when each button is generated.
 */
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"

#include "app/characters/GenerateCharacterSelectThumbnailButtonData.h"

namespace mirova {

std::shared_ptr<CharacterSelectThumbnailButtonDataList> CharacterSelectThumbnailButtonDataList::Instance(
    const Characters& characters, const Character* selected) {
    List list;
    list.reserve(characters.GetList().size());
    for (const auto& c : characters.GetList())
        list.push_back(GenerateCharacterSelectThumbnailButtonData::Generate(c, selected));
    return std::make_shared<CharacterSelectThumbnailButtonDataList>(std::move(list));
}

std::shared_ptr<CharacterSelectThumbnailButtonDataList> CharacterSelectThumbnailButtonDataList::Instance(
    const Characters& characters, const Character* selectedCharacterForVellcast,
    const Character* selectedCharacterForBrightune) {
    // Both picks go along in one list, so two buttons can be marked as selected; a null pick is
    // passed on as it is.
    const std::vector<const Character*> selections = {selectedCharacterForVellcast, selectedCharacterForBrightune};
    List list;
    list.reserve(characters.GetList().size());
    for (const auto& c : characters.GetList())
        list.push_back(GenerateCharacterSelectThumbnailButtonData::Generate(c, selections));
    return std::make_shared<CharacterSelectThumbnailButtonDataList>(std::move(list));
}

CharacterSelectThumbnailButtonDataList::List CharacterSelectThumbnailButtonDataList::GetList(
    const GroupType& group) const {
    List out;
    for (const auto& d : list) {
        const auto character = d->GetCharacter();
        // A button without a character has no office and is left out. The new list shares the
        // button objects with the full one.
        if (character && group.IsSame(character->OfficeType())) out.push_back(d);
    }
    return out;
}

}  // namespace mirova
