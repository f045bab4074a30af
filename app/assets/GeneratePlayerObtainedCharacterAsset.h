#pragma once

#include "app/assets/Asset.h"
#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class CharactersVrmList;
class DisplayCharacter;

// Builds the displayed character's owned-asset list models (its assets, the
// current background, the preferred costume) into the data hub. When they fail
// their check (no facial or no pose entry) it resets the first group's stored
// character choice and sends "error"; it moves on in both cases.
class GeneratePlayerObtainedCharacterAsset : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

    // The preferred costume of the preferred character, else that character's
    // first costume; none when the character has no costumes.
    static AssetPtr PreferredCostume(DisplayCharacter& prefs, const CharactersVrmList* vrmList);
};

}  // namespace mirova
