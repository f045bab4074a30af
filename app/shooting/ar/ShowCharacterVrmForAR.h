#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// The character stands: the detected planes stop drawing, the character
// shows and the main shooting UI comes up ("StartAR").
class ShowCharacterVrmForAR : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
