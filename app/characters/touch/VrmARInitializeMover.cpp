/*
 * Places the character's root at a given point and then turns it towards the camera, doing nothing
 * when there is no character.
 */
#include "app/characters/touch/VrmARInitializeMover.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/VrmFacing.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace mirova {

VrmARInitializeMover::VrmARInitializeMover(ICharacterVrmDisplay* display) {
    characterVrmDisplay.Set(display);
}

void VrmARInitializeMover::Invoke(const glm::vec3& characterVrmPosition) {
    ICharacterVrmDisplay* display = characterVrmDisplay.Get();
    engine::Transform* root = CharacterRootOf(display);
    if (!root) return;
    root->SetPosition(characterVrmPosition);
    // The root must be moved first, since the turn is worked out from its new position. Without a
    // camera it keeps its old rotation.
    if (engine::Camera* camera = display->GetCamera())
        root->SetRotation(YawRotationTowards(root->Position(), camera->GetTransform()->Position()));
}

}  // namespace mirova
