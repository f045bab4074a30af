/*
 * Collects and binds the rig constraints below an object, then evaluates the active ones each late
 * update with one shared weight.
 */
#include "engine/anim/RigBuilder.h"

#include "engine/core/GameObject.h"

namespace engine {

void RigBuilder::VisitFields(FieldVisitor& v) {
    v.Field("weight", weight);
    v.Field("evaluate", evaluate);
}

void RigBuilder::Build() {
    constraints_.clear();
    for (auto* c : GetGameObject()->GetComponentsInChildren<RigConstraint>()) {
        c->Bind();
        constraints_.push_back(c);
    }
    built_ = true;
}

void RigBuilder::Start() {
    if (!built_) Build();
}

void RigBuilder::LateUpdate() {
    if (!evaluate) return;
    // Binds now if neither Start nor a direct call has done so yet.
    if (!built_) Build();
    for (auto& c : constraints_)
        if (RigConstraint* rc = c.Get(); rc && rc->IsActiveAndEnabled()) rc->Evaluate(weight);
}

}  // namespace engine
