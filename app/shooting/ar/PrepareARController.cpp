/*
 * Polls the session state on each update and leaves by one of three links. The session object
 * found on entry matters only while the state is neither Unsupported nor SessionTracking, where it
 * tells waiting from being switched off.
 */
#include "app/shooting/ar/PrepareARController.h"

#include "engine/ar/ARSession.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Permissions.h"

namespace mirova {

bool PrepareARController::HasCameraPermission() {
    if (engine::DeviceProfile::Current().platform == engine::PlatformKind::Android)
        return engine::Permissions::IsGranted(engine::AndroidPermission::Camera);
    return engine::Permissions::HasCameraAuthorization();
}

void PrepareARController::OnStateBegin() {
    arSession =
        engine::Ref<engine::ar::ARSession>(engine::GameObject::FindObjectOfType<engine::ar::ARSession>(true));
}

void PrepareARController::OnStateUpdate() {
    state = engine::ar::ARSession::State();
    switch (state) {
        case engine::ar::ARSessionState::Unsupported:
            Transition(cantUseAr);
            return;
        case engine::ar::ARSessionState::SessionTracking:
            Transition(HasCameraPermission() ? successToState : dontAgreeCamera);
            return;
        default: {
            auto* session = arSession.Get();
            // A missing session counts like a disabled one. Otherwise no transition is made, and
            // the next update looks again.
            if (!session || !session->IsActiveAndEnabled()) Transition(cantUseAr);
            return;
        }
    }
}

}  // namespace mirova
