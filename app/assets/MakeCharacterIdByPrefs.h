/*
 * Copies the stored group and two sets of three ids out of the preferences, then answers with the
 * set the group selects. Instance() does the reading, the constructor only stores, and the three
 * selecting getters share the one test in First(). The per-group getters ignore the stored group.
 */
#pragma once

#include "app/assets/GroupType.h"
#include "app/frame/DisplayCharacter.h"

namespace mirova {

// A snapshot of the displayed-character preferences. (Character record; to be
// reconciled with the character module.)
class MakeCharacterIdByPrefs {
public:
    // The arguments run group by group, but the fields keep both avatar ids last. Six neighbouring
    // ints compile in any order, so a swapped pair goes unnoticed.
    MakeCharacterIdByPrefs(GroupType groupType, int characterIdForVellcast, int characterVrmIdForVellcast,
                           int characterAvatarIdForVellcast, int characterIdForBrightune,
                           int characterVrmIdForBrightune, int characterAvatarIdForBrightune)
        : groupType(groupType),
          characterIdForVellcast(characterIdForVellcast),
          characterVrmIdForVellcast(characterVrmIdForVellcast),
          characterIdForBrightune(characterIdForBrightune),
          characterVrmIdForBrightune(characterVrmIdForBrightune),
          characterAvatarIdForVellcast(characterAvatarIdForVellcast),
          characterAvatarIdForBrightune(characterAvatarIdForBrightune) {}

    // The ids are copied as plain ints, so a later preference change shows only in a newly made
    // object.
    static MakeCharacterIdByPrefs Instance(DisplayCharacter& prefs) {
        return MakeCharacterIdByPrefs(GroupType(prefs.GroupType().GetValue()), prefs.CharacterId().GetValue(),
                                      prefs.VrmAssetId().GetValue(), prefs.AvatarId().GetValue(),
                                      prefs.BrightCharacterId().GetValue(),
                                      prefs.BrightVrmAssetId().GetValue(), prefs.BrightAvatarId().GetValue());
    }

    const GroupType& GetGroupType() const { return groupType; }
    int CharacterIdForVellcast() const { return characterIdForVellcast; }
    int CharacterIdForBrightune() const { return characterIdForBrightune; }
    // A stored group of 1 picks the first group's ids; any other value the second group's.
    int GetCharacterId() const { return First() ? characterIdForVellcast : characterIdForBrightune; }
    int GetCharacterVrmId() const { return First() ? characterVrmIdForVellcast : characterVrmIdForBrightune; }
    int GetAvatarId() const { return First() ? characterAvatarIdForVellcast : characterAvatarIdForBrightune; }

private:
    // With a stored group of 2, first-group ids 5, 50, 500 and second-group ids 7, 70, 700, this
    // is false and the getters give 7, 70, 700.
    bool First() const { return groupType.GetValue() == GroupType::TYPE_VELLCAST; }

    GroupType groupType;
    int characterIdForVellcast;
    int characterVrmIdForVellcast;
    int characterIdForBrightune;
    int characterVrmIdForBrightune;
    int characterAvatarIdForVellcast;
    int characterAvatarIdForBrightune;
};

}  // namespace mirova
