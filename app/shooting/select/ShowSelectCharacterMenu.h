#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Sends "SelectCharacterMenu"; at the end of the frame it shows the character list (scrolled to the
// top) instead of the costume list and moves on.
class ShowSelectCharacterMenu : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    // The end-of-frame step, once every update of the frame has run and the list is laid out.
    void LateStep();
};

}  // namespace mirova
