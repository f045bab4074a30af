#pragma once

namespace engine {
class Animator;
}

namespace mirova {

// What a performance needs of the character it plays on. The character
// object implements it; the special player finds it on its own object.
class ISpecialCharacter {
public:
    virtual ~ISpecialCharacter() = default;
    // The costume model's humanoid animator, which the performance's animation tracks drive.
    virtual engine::Animator* GetSpecialAnimator() = 0;
    // Shows a face type (1 default, 2 smile, 3 angry, 4 sad, 5 ashamed, 6 surprise).
    virtual void PlaySpecialFaceType(int faceType) = 0;
};

}  // namespace mirova
