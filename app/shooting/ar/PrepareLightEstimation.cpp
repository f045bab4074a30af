/*
 * Passes the shown character's light to the light estimation and moves on. If either is missing,
 * the estimation keeps the light it had. A newly loaded character needs another run.
 */
#include "app/shooting/ar/PrepareLightEstimation.h"

#include "app/characters/CharacterVrm.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"
#include "app/shooting/ar/LightEstimationCustom.h"

namespace mirova {

void PrepareLightEstimation::OnStateBegin() {
    auto* components = ARSceneObjects::Components("PrepareLightEstimation");
    auto* estimation = components ? components->GetLightEstimationCustom() : nullptr;
    auto* character = ARSceneObjects::ShownCharacter("PrepareLightEstimation");
    if (estimation && character) estimation->SetLight(character->GetLight());
    TransitionNextState();
}

}  // namespace mirova
