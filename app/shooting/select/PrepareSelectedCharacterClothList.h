#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Rebuilds the costume list for the character picked in the character list, then moves on.
class PrepareSelectedCharacterClothList : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
