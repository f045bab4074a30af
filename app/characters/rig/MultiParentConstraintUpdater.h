#pragma once

#include <vector>

#include "app/characters/rig/IRigUpdaterParent.h"
#include "app/characters/rig/IRigUpdaterStrategy.h"
#include "app/characters/rig/RigidTransform.h"
#include "engine/anim/MultiParentConstraint.h"

namespace mirova {

// A bone follows a weighted set of parents, each with the offset it had when
// the updater was made, on the axes the constraint names.
class MultiParentConstraintUpdater : public IRigUpdaterStrategy {
public:
    static constexpr float k_Epsilon = 1e-5f;

    MultiParentConstraintUpdater(engine::MultiParentConstraint* multiParentConstraint, IRigUpdaterParent* parent);
    void Update() override;

private:
    const engine::MultiParentConstraint::Data* _data() const { return _source ? &_source->data : nullptr; }

    engine::Ref<engine::Transform> driven;
    engine::Ref<engine::Transform> drivenParent;
    std::vector<engine::Ref<engine::Transform>> sourceTransforms;
    std::vector<RigidTransform> sourceOffsets;
    std::vector<float> weightBuffer;
    glm::vec3 positionAxesMask{1.0f};
    glm::vec3 rotationAxesMask{1.0f};
    engine::Ref<engine::MultiParentConstraint> _source;
    IRigUpdaterParent* _parent;
};

}  // namespace mirova
