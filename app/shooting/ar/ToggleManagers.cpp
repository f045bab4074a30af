/*
 * Polls the touches in Update and acts only when touch 0 has just begun, so a held or dragged
 * finger flips nothing more. The plane manager is looked up at each such touch; without one
 * nothing flips.
 */
#include "app/shooting/ar/ToggleManagers.h"

#include "engine/ar/ARPlaneManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace mirova {

void ToggleManagers::Update() {
    if (engine::Input::TouchCount() < 1 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Began)
        return;
    if (planeManager)
        if (auto* manager = GetGameObject()->GetComponent<engine::ar::ARPlaneManager>()) {
            manager->SetEnabled(!manager->Enabled());
            // Logged after the flip, so the message names the new state.
            engine::Log::Info("ARPlaneManager {}", manager->Enabled() ? "enabled" : "disabled");
        }
    if (faceManager) engine::Log::Info("ToggleManagers: there is no face manager to switch");
}

void ToggleManagers::VisitFields(engine::FieldVisitor& v) {
    v.Field("planeManager", planeManager);
    v.Field("faceManager", faceManager);
}

}  // namespace mirova
