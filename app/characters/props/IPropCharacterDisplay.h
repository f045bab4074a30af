#pragma once

namespace mirova {

class IPropCharacter;

// A viewport that shows a character props can hang on. The character
// viewport implements it; the prop commands ask it for its shown character.
class IPropCharacterDisplay {
public:
    virtual ~IPropCharacterDisplay() = default;
    // The shown character, or nullptr when none is shown (or it has been destroyed).
    virtual IPropCharacter* GetPropCharacter() = 0;
};

}  // namespace mirova
