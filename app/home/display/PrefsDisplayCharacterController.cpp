/*
 * Keeps the displayed character in the shared preferences, with separate entries for each of two
 * groups and one group entry naming the set last written. Writing picks the set by the character's
 * office, and reading builds its result from the same preferences.
 */
#include "app/home/display/PrefsDisplayCharacterController.h"

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/assets/GroupType.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

namespace {
DisplayCharacter& Prefs() {
    return CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
}
}  // namespace

int PrefsDisplayCharacterController::GetOrInitializeDisplayCharacterId() {
    return GetCharacterDataByPrefs().GetCharacterId();
}

MakeCharacterIdByPrefs PrefsDisplayCharacterController::GetCharacterDataByPrefs() {
    return MakeCharacterIdByPrefs::Instance(Prefs());
}

void PrefsDisplayCharacterController::SetDisplayCharacterAndInitialize(const Character& character,
                                                                       const Asset& costume) {
    auto& prefs = Prefs();
    if (character.OfficeType().IsWoman()) {
        prefs.CharacterId().SetValue(character.CharacterId());
        // The costume supplies both an asset id and an item id. They are written along with the
        // character id, so one group's entries always describe a single choice.
        prefs.VrmAssetId().SetValue(costume.GetAssetId());
        prefs.AvatarId().SetValue(costume.GetItemId());
        prefs.GroupType().SetValue(GroupType::InstanceVellcast().GetValue());
    } else {
        prefs.BrightCharacterId().SetValue(character.CharacterId());
        prefs.BrightVrmAssetId().SetValue(costume.GetAssetId());
        prefs.BrightAvatarId().SetValue(costume.GetItemId());
        prefs.GroupType().SetValue(GroupType::InstanceBrightune().GetValue());
    }
}

}  // namespace mirova
