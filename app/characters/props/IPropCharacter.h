#pragma once

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace mirova {

// What a prop needs of a loaded character. The character object implements
// it; props hang on its root or on a bone of its humanoid animator.
class IPropCharacter {
public:
    virtual ~IPropCharacter() = default;
    // The character object's own transform (for props that follow the root).
    virtual engine::Transform* GetPropRootTransform() = 0;
    // The humanoid animator whose bones props follow (the one the character's body animation drives).
    virtual engine::Animator* GetPropBoneAnimator() = 0;
};

}  // namespace mirova
