#pragma once

#include <memory>

#include "app/frame/PrefsDataInt.h"

namespace mirova {

// The displayed character, one set of ids per character group (1: the first
// group, 2: the second), and the group shown. Entries are made on first use.
class DisplayCharacter {
public:
    static constexpr int GetDefaultCharacterId = 2;
    static constexpr int GetDefaultAvatarId = 1;

    PrefsDataInt& CharacterId();
    PrefsDataInt& VrmAssetId();
    PrefsDataInt& AvatarId();
    PrefsDataInt& BrightCharacterId();
    PrefsDataInt& BrightVrmAssetId();
    PrefsDataInt& BrightAvatarId();
    PrefsDataInt& GroupType();

    // Resets one group's choice to its defaults and makes the first group the
    // displayed one. Each write is saved at once.
    void SetInitialValue(bool isVellcast);

private:
    std::unique_ptr<PrefsDataInt> characterId;
    std::unique_ptr<PrefsDataInt> vrmAssetId;
    std::unique_ptr<PrefsDataInt> avatarId;
    std::unique_ptr<PrefsDataInt> brightCharacterId;
    std::unique_ptr<PrefsDataInt> brightVrmAssetId;
    std::unique_ptr<PrefsDataInt> brightAvatarId;
    std::unique_ptr<PrefsDataInt> groupType;
};

}  // namespace mirova
