/*
 * Declares a constraint that drives one transform from several weighted ones, with offsets
 * captured at bind time and a switch for each local axis.
 */
#pragma once

#include "engine/anim/RigConstraint.h"

namespace engine {

// A bone follows a weighted set of parents.
class MultiParentConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> constrainedObject;
        std::vector<WeightedTransform> sourceObjects;
        bool maintainPositionOffset = true, maintainRotationOffset = true;
        bool constrainedPositionXAxis = true, constrainedPositionYAxis = true,
             constrainedPositionZAxis = true;
        bool constrainedRotationXAxis = true, constrainedRotationYAxis = true,
             constrainedRotationZAxis = true;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Both run parallel to data.sourceObjects, in each source's space; a missing source keeps a
    // zero offset and identity rotation.
    std::vector<glm::vec3> offsetPos_;
    std::vector<glm::quat> offsetRot_;
};

}  // namespace engine
