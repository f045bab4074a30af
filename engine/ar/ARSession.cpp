/*
 * Forwards a scene component's calls to the application's ARSystem, which holds the provider and
 * counts the enabled sessions. Enabling supplies a simulated provider if none is set, then raises
 * the count; disabling lowers it again.
 */
#include "engine/ar/ARSession.h"

#include "engine/ar/ARSystem.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace engine::ar {

ARSessionState ARSession::State() {
    if (!Application::CurrentOrNull()) return ARSessionState::None;
    return ARSystem::Current().State();
}

Subject<ARSessionState> ARSession::OnStateChanged() {
    return ARSystem::Current().StateChanged();
}

void ARSession::CheckAvailability() {
    ARSystem::Current().RequestAvailabilityCheck();
}

void ARSession::Install() {
    ARSystem::Current().RequestInstall();
}

void ARSession::Reset() {
    ARSystem::Current().Reset();
}

void ARSession::OnEnable() {
    auto& system = ARSystem::Current();
    if (!system.Provider() && !simulatedScene.empty()) {
        try {
            system.SetProvider(
                std::make_unique<SimulatedARProvider>(ARSceneDescription::LoadResource(simulatedScene)));
        } catch (const std::exception& e) {
            // A scene that fails to load does not stop the session: it is still counted below, and
            // without a provider the system reports Unsupported.
            Log::Error("the simulated AR service cannot start: {}", e.what());
        }
    }
    system.AddSession();
    counted_ = true;
}

void ARSession::OnDisable() {
    // Each OnDisable may undo only its own OnEnable, or the count would drop for another session
    // that is still enabled.
    if (!counted_) return;
    counted_ = false;
    if (auto* system = ARSystem::CurrentOrNull()) system->RemoveSession();
}

void ARSession::VisitFields(FieldVisitor& v) {
    v.Field("simulatedScene", simulatedScene);
}

}  // namespace engine::ar
