#pragma once

#include "app/characters/CharacterShadowType.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class ProjectedShadow;
}  // namespace engine

namespace mirova {

// Switches between the character template's two shadow objects.
class CharacterShadowController : public engine::Component {
public:
    engine::Ref<engine::ProjectedShadow> blobShadowObject;
    engine::Ref<engine::ProjectedShadow> softShadowObject;

    // None: both off. Blob / soft: that one on and following the character,
    // the other off. Any other type: no change.
    void Prepare(engine::GameObject* targetCharacter, const CharacterShadowType& shadowType);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
