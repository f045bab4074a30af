/*
 * A pass-through state: on entry it copies the shown character's world position into
 * ARDataProvider and moves on at once. Without a character the stored value stays as it was.
 */
#include "app/shooting/ar/SaveCharacterVrmARPosition.h"

#include "app/characters/CharacterVrm.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/ar/ARSceneObjects.h"
#include "engine/core/Transform.h"

namespace mirova {

void SaveCharacterVrmARPosition::OnStateBegin() {
    if (auto* character = ARSceneObjects::ShownCharacter("SaveCharacterVrmARPosition"))
        ARDataProvider::Instance().characterVrmARPosition = character->GetTransform()->Position();
    TransitionNextState();
}

}  // namespace mirova
