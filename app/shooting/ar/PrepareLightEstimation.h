#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Hands the shown character's light to the light estimation, so it is lit
// like the room. Runs after the character has loaded.
class PrepareLightEstimation : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
