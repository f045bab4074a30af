#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class ARFocusSquare;

// Ties the start button to the focus square: the button is usable in the
// frames in which the square finds a plane under the aiming point. Wired once
// per focus square; the wiring lasts as long as the square's streams.
class PrepareARFocusSquare : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    engine::Ref<ARFocusSquare> wiredSquare_;
};

}  // namespace mirova
