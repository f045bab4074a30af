#pragma once

#include "app/assets/MakeCharacterIdByPrefs.h"

namespace mirova {

class Asset;
class Character;

// Reads and writes the displayed-character preferences; each group keeps its
// own last character.
class PrefsDisplayCharacterController {
public:
    // The character id of the preferred group.
    static int GetOrInitializeDisplayCharacterId();
    static MakeCharacterIdByPrefs GetCharacterDataByPrefs();
    // A character of the first group's offices goes to that group's entries
    // (and makes it the preferred group), any other to the second group's.
    static void SetDisplayCharacterAndInitialize(const Character& character, const Asset& costume);
};

}  // namespace mirova
