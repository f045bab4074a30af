#pragma once

#include <vector>

#include "engine/vrm/VrmSpringBone.h"

namespace engine {

// How a cloth is put back after a jump of the character.
enum class ClothResetMode {
    Teleport,  // back to the rest pose, no motion left
    KeepPose,  // keeps the current pose, drops the motion the jump would cause
};

// A cloth of bones (a skirt, a cape): every bone below `rootBones` swings as
// a spring chain. `ResetCloth` puts it back after the character jumps (a new
// clip, a move) and lets it settle without inertia for a while.
class BoneCloth : public VrmSpringBone {
public:
    std::vector<Ref<Transform>> rootBones;
    float stiffness = 1.0f;
    float gravityPower = 0.5f;
    float dragForce = 0.4f;
    float hitRadius = 0.02f;

    void ResetCloth(ClothResetMode mode, float stabilizationTime);
    // Re-reads the bones below the roots (after the roots change).
    void Rebuild();
    float StabilizationLeft() const { return stabilizeLeft_; }

    void Simulate(float dt) override;
    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float stabilizeLeft_ = 0;
};

}  // namespace engine
