#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class BlackOutUi;

// Gives the scene's black-out view (either one; found on first use unless
// set in the graph's scene) the character the running viewport shows, so its
// checks measure that character. Runs after every load of a character.
class PrepareBlackOut : public SingleStateBehaviour {
public:
    engine::Ref<BlackOutUi> blackOutUi;

    void OnStateBegin() override;
};

}  // namespace mirova
