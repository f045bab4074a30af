#pragma once

#include "engine/ar/ARSessionState.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace engine::ar {
class ARSession;
}

namespace mirova {

// The AR start check: waits, frame after frame, until the AR service tracks
// or fails. Unsupported, or the session switched off before tracking:
// cantUseAr. Tracking without the camera permission: dontAgreeCamera;
// with it: successToState.
class PrepareARController : public engine::State {
public:
    engine::StateLink successToState{this, "successToState"};
    engine::StateLink cantUseAr{this, "cantUseAr"};
    engine::StateLink dontAgreeCamera{this, "dontAgreeCamera"};

    engine::ar::ARSessionState state = engine::ar::ARSessionState::None;
    engine::Ref<engine::ar::ARSession> arSession;

    // Whether the app may use the camera: on Android the runtime permission
    // "android.permission.CAMERA", elsewhere the camera authorisation.
    static bool HasCameraPermission();

    void OnStateBegin() override;
    void OnStateUpdate() override;
};

}  // namespace mirova
