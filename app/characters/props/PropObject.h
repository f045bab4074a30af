#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

// The component at the root of every prop template: the prop's animator,
// which performance markers drive by parameter.
class PropObject : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void VisitFields(engine::FieldVisitor& v) override;

    engine::Animator* GetAnimator() const { return animator.Get(); }
    // Destroys the prop's scene object (at the end of the frame).
    void Destroy();
};

}  // namespace mirova
