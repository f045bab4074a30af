#pragma once

#include <vector>

#include "engine/vrm/VrmSpringBone.h"

namespace engine {

// Soft, jiggling bones (hair tips, accessories) simulated in the space of
// `simulateSpace`: moving or turning that object as a whole does not swing
// them. Set the space, then Rebuild() so the internal chains follow.
class SoftBone : public VrmSpringBone {
public:
    std::vector<Ref<Transform>> bones;  // roots of the soft chains
    Ref<Transform> simulateSpace;
    float stiffness = 2.0f;
    float gravityPower = 0.2f;
    float dragForce = 0.5f;

    void SetSimulateSpace(Transform* space);
    void Rebuild();

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
