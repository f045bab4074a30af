/*
 * Hands out preference entries that are created on first access, each under its own key, and
 * resets one group's ids on request. The two groups use separate keys, so resetting one leaves the
 * other's ids as they were.
 */
#include "app/frame/DisplayCharacter.h"

namespace mirova {

namespace {
// Fills an empty slot and returns its entry. Key and initial value count only on the call that
// creates the entry; later calls return the existing one.
PrefsDataInt& Entry(std::unique_ptr<PrefsDataInt>& slot, const char* key, int initial) {
    if (!slot) slot = std::make_unique<PrefsDataInt>(key, initial);
    return *slot;
}
}  // namespace

PrefsDataInt& DisplayCharacter::CharacterId() {
    return Entry(characterId, "DisplayCharacter-CharacterId", 2);
}
PrefsDataInt& DisplayCharacter::VrmAssetId() {
    return Entry(vrmAssetId, "DisplayCharacter-VrmAssetId", 1);
}
PrefsDataInt& DisplayCharacter::AvatarId() {
    return Entry(avatarId, "DisplayCharacter-AvatarId", 1);
}
PrefsDataInt& DisplayCharacter::BrightCharacterId() {
    return Entry(brightCharacterId, "DisplayCharacter-BrightCharacterId", 43);
}
PrefsDataInt& DisplayCharacter::BrightVrmAssetId() {
    return Entry(brightVrmAssetId, "DisplayCharacter-BrightVrmAssetId", 31);
}
PrefsDataInt& DisplayCharacter::BrightAvatarId() {
    return Entry(brightAvatarId, "DisplayCharacter-BrightAvatarId", 1);
}
PrefsDataInt& DisplayCharacter::GroupType() {
    return Entry(groupType, "DisplayCharacter-GroupType", 1);
}

void DisplayCharacter::SetInitialValue(bool isVellcast) {
    if (isVellcast) {
        CharacterId().SetValue(2);
        VrmAssetId().SetValue(1);
        AvatarId().SetValue(1);
    } else {
        BrightCharacterId().SetValue(43);
        BrightVrmAssetId().SetValue(31);
        // The second group's default costume is also its avatar (31), unlike
        // the entry's initial value.
        BrightAvatarId().SetValue(31);
    }
    // Runs for both branches: resetting the second group also switches the display back to group
    // 1.
    GroupType().SetValue(1);
}

}  // namespace mirova
