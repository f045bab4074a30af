#pragma once

#include "engine/anim/RigConstraint.h"

namespace engine {

// Evaluates the constraints below it (its object and descendants, in
// hierarchy order) every late update, after animation. Models whose own
// code evaluates the constraints turn `evaluate` off.
class RigBuilder : public Component {
public:
    float weight = 1;
    bool evaluate = true;

    // Re-reads the constraints and their bind offsets from the current pose.
    void Build();
    void LateUpdate() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<RigConstraint>> constraints_;
    bool built_ = false;
};

}  // namespace engine
