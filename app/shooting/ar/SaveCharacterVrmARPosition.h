#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Keeps the character's world position for as long as the app runs, so a
// character loaded again (another costume, another visit) stands there again.
class SaveCharacterVrmARPosition : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
