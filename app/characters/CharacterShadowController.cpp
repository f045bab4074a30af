/*
 * Turns the blob and soft shadow objects on or off by shadow type and points the active one at the
 * character. The two are not shown together by Prepare.
 */
#include "app/characters/CharacterShadowController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vrm/ProjectedShadow.h"

namespace mirova {

void CharacterShadowController::VisitFields(engine::FieldVisitor& v) {
    v.Field("blobShadowObject", blobShadowObject);
    v.Field("softShadowObject", softShadowObject);
}

namespace {
void SetActive(const engine::Ref<engine::ProjectedShadow>& shadow, bool active) {
    // An empty reference is skipped, so a template may lack either shadow object.
    if (auto* s = shadow.Get()) s->GetGameObject()->SetActive(active);
}
}  // namespace

void CharacterShadowController::Prepare(engine::GameObject* targetCharacter, const CharacterShadowType& shadowType) {
    // A null character still switches the shadows; the active one is then given a null target.
    engine::Transform* target = targetCharacter ? targetCharacter->GetTransform() : nullptr;
    if (shadowType.IsNone()) {
        SetActive(blobShadowObject, false);
        SetActive(softShadowObject, false);
    } else if (shadowType.IsBlob()) {
        SetActive(blobShadowObject, true);
        SetActive(softShadowObject, false);
        if (auto* s = blobShadowObject.Get()) s->SetTarget(target);
    } else if (shadowType.IsSoftShadow()) {
        // The target of the shadow that is switched off is left as it was, and is set again when
        // Prepare next chooses that shadow.
        SetActive(blobShadowObject, false);
        SetActive(softShadowObject, true);
        if (auto* s = softShadowObject.Get()) s->SetTarget(target);
    }
}

}  // namespace mirova
