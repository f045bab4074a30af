#pragma once

#include "engine/anim/RigConstraint.h"

namespace engine {

// Twist bones take a share of a source bone's twist about one axis.
class TwistCorrection : public RigConstraint {
public:
    struct Data {
        Ref<Transform> sourceObject;
        TwistAxis twistAxis = TwistAxis::X;
        std::vector<WeightedTransform> twistNodes;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::quat sourceInverseBind_{1, 0, 0, 0};
    std::vector<glm::quat> nodeBind_;
};

}  // namespace engine
