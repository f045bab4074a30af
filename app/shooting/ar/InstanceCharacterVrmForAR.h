#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class CharacterVrmDisplayBase;

// Loads the displayed character (the stored costume choice) into the AR
// viewport and makes that viewport the running scene's one. Once the
// viewport reports the load, the character goes to its local origin and the
// state moves on; a failed load is the viewport's to report, and the state
// waits. The load subscription is made once per viewport and ends with the
// state's object.
class InstanceCharacterVrmForAR : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    void LoadCompleted();

    engine::Ref<CharacterVrmDisplayBase> subscribedDisplay_;
};

}  // namespace mirova
