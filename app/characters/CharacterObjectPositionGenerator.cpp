/*
 * Measures a model's Head and LeftToes bones once, at construction, and keeps the negated
 * positions. A model that moves or changes pose afterwards needs a new generator.
 */
#include "app/characters/CharacterObjectPositionGenerator.h"

#include "app/characters/CharacterObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace mirova {

CharacterObjectPositionGenerator::CharacterObjectPositionGenerator(const CharacterObject& characterObject)
    : CharacterObjectPositionGenerator(characterObject.GetAnimator()) {}

CharacterObjectPositionGenerator::CharacterObjectPositionGenerator(engine::Animator* animator) {
    // Without an animator both offsets keep their initial zero. A head bone at (0, 1.5, 0) gives
    // the offset (0, -1.5, 0), which brings the head to the origin when added to the model's
    // position.
    if (!animator) return;
    if (auto* head = animator->GetBoneTransform(engine::HumanBodyBones::Head)) headPosition = -head->Position();
    if (auto* toes = animator->GetBoneTransform(engine::HumanBodyBones::LeftToes)) footPosition = -toes->Position();
}

glm::vec3 CharacterObjectPositionGenerator::GenerateVrmPosition(engine::Animator* animator,
                                                                ECenterPositionType centerPositionType) {
    return CharacterObjectPositionGenerator(animator).GetPosition(centerPositionType);
}

glm::vec3 CharacterObjectPositionGenerator::GetPosition(ECenterPositionType centerPositionType) const {
    switch (centerPositionType) {
        case ECenterPositionType::Foot:
            return footPosition;
        case ECenterPositionType::Head:
            return headPosition;
        default:
            // Any other type means no shift, so the model keeps its own origin.
            return glm::vec3(0.0f);
    }
}

}  // namespace mirova
