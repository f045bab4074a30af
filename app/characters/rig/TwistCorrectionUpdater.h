#pragma once

#include <vector>

#include "app/characters/rig/IRigUpdaterParent.h"
#include "app/characters/rig/IRigUpdaterStrategy.h"
#include "engine/anim/TwistCorrection.h"

namespace mirova {

// Twist bones take a weighted share of a source bone's twist about one axis
// (a negative weight turns the other way), measured from the bind pose.
class TwistCorrectionUpdater : public IRigUpdaterStrategy {
public:
    TwistCorrectionUpdater(engine::TwistCorrection* twistCorrection, IRigUpdaterParent* parent);
    void Update() override;

private:
    const engine::TwistCorrection::Data* _data() const { return _source ? &_source->data : nullptr; }
    static glm::vec3 Convert(engine::TwistAxis axis);
    // The twist part of `rot` about `axis`, left unnormalised.
    static glm::quat TwistRotation(const glm::vec3& axis, const glm::quat& rot);

    engine::Ref<engine::TwistCorrection> _source;
    IRigUpdaterParent* _parent;
    engine::Ref<engine::Transform> _sourceTransform;
    glm::quat _sourceInverseBindRotation{1, 0, 0, 0};
    std::vector<glm::quat> _twistBindRotations;
};

}  // namespace mirova
