#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A plain text list of the known characters, one item per character from the
// template "Camera/CharacterContent", made under this component's object.
// The select menu panel uses the shared thumbnail lists instead; this list
// serves screens that want the bare names.
class CharacterContentManager : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Camera/CharacterContent";

    // One item per character of the shared character list, in list order; the
    // first text of each item shows the character's name. Without a list (or
    // without the template, which is logged) nothing is made.
    void GenerateCharacterList();
    // Destroys every child object (at the end of the frame).
    void ContentListDelete();
    // Costumes are not listed here; kept so callers can treat both lists alike.
    void GenerateCostumeList() {}
};

}  // namespace mirova
