#pragma once

#include "app/characters/rig/IRigUpdaterParent.h"
#include "app/characters/rig/IRigUpdaterStrategy.h"
#include "app/characters/rig/RigidTransform.h"
#include "engine/anim/BlendConstraint.h"

namespace mirova {

// A bone follows a blend of two sources, keeping the offsets it had to each
// when the updater was made (when the constraint asks for them).
class BlendConstraintUpdater : public IRigUpdaterStrategy {
public:
    BlendConstraintUpdater(engine::BlendConstraint* blendConstraint, IRigUpdaterParent* parent);
    void Update() override;

private:
    const engine::BlendConstraint::Data* _data() const { return _source ? &_source->data : nullptr; }
    engine::Transform* driven() const { return _data() ? _data()->constrainedObject.Get() : nullptr; }
    engine::Transform* sourceA() const { return _data() ? _data()->sourceObjectA.Get() : nullptr; }
    engine::Transform* sourceB() const { return _data() ? _data()->sourceObjectB.Get() : nullptr; }

    RigidTransform sourceAOffset;
    RigidTransform sourceBOffset;
    engine::Ref<engine::BlendConstraint> _source;
    IRigUpdaterParent* _parent;
};

}  // namespace mirova
