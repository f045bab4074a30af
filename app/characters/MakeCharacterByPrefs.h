#pragma once

#include "app/assets/Asset.h"
#include "app/assets/CharactersVrmList.h"
#include "app/frame/DisplayCharacter.h"

namespace mirova {

// The costume to show for the stored display choice.
class MakeCharacterByPrefs {
public:
    // The stored costume of the preferred group's stored character, else that
    // character's first costume; nullptr when it has no costume list or an empty one.
    static AssetPtr MakeCharacterVrmAsset(DisplayCharacter& displayCharacter,
                                          const CharactersVrmList& charactersVrmList);
};

}  // namespace mirova
