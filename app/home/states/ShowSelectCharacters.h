#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the character select panel ("SelectCharacters"); at the end of that frame, once the panel
// is shown and laid out, fills it with the characters of the preferred group, picks the displayed
// character's button, scrolls the list to its top and moves on.
class ShowSelectCharacters : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    // The end-of-frame build (public for the task that runs it).
    void BuildPanel();
};

}  // namespace mirova
