#pragma once

#include <glm/vec3.hpp>

#include "app/characters/ECenterPositionType.h"

namespace engine {
class Animator;
}

namespace mirova {

class CharacterObject;

// The offsets that put a model's head or feet at the origin: the negated
// world positions of the Head and LeftToes bones (zero for a missing bone).
class CharacterObjectPositionGenerator {
public:
    explicit CharacterObjectPositionGenerator(const CharacterObject& characterObject);
    explicit CharacterObjectPositionGenerator(engine::Animator* animator);

    static glm::vec3 GenerateVrmPosition(engine::Animator* animator, ECenterPositionType centerPositionType);
    glm::vec3 GetPosition(ECenterPositionType centerPositionType) const;
    const glm::vec3& GetHeadPosition() const { return headPosition; }
    const glm::vec3& GetFootPosition() const { return footPosition; }

private:
    glm::vec3 headPosition{0.0f};
    glm::vec3 footPosition{0.0f};
};

}  // namespace mirova
