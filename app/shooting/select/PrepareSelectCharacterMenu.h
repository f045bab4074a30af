#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Fills the select menu with the characters (both groups' stored picks selected) and the displayed
// character's costumes for the preferred group; at the end of the frame it scrolls the character
// list to the top and moves on.
class PrepareSelectCharacterMenu : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    // The end-of-frame step, once every update of the frame has run and the list is laid out.
    void LateStep();
};

}  // namespace mirova
