/*
 * Declares a constraint that blends one transform between two sources, with its settings in a
 * plain struct and its offsets kept from Bind to Evaluate.
 */
#pragma once

#include "engine/anim/RigConstraint.h"

namespace engine {

// A bone follows a blend of two sources.
class BlendConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> constrainedObject, sourceObjectA, sourceObjectB;
        bool blendPosition = true, blendRotation = true;
        float positionWeight = 0.5f, rotationWeight = 0.5f;
        bool maintainPositionOffsets = false, maintainRotationOffsets = false;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Filled by Bind; zero and identity mean that no offset is kept.
    glm::vec3 offsetAPos_{0.0f}, offsetBPos_{0.0f};
    glm::quat offsetARot_{1, 0, 0, 0}, offsetBRot_{1, 0, 0, 0};
};

}  // namespace engine
