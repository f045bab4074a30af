/*
 * Feeds a list of root bones and one shared set of spring values into the chains of the base
 * spring bone. The fields reach the joints only through a rebuild, which Awake runs once, so later
 * changes need another rebuild.
 */
#include "engine/vrm/SoftBone.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace engine {

void SoftBone::VisitFields(FieldVisitor& v) {
    v.Field("bones", bones);
    v.Field("simulateSpace", simulateSpace);
    v.Field("stiffness", stiffness);
    v.Field("gravityPower", gravityPower);
    v.Field("dragForce", dragForce);
}

void SoftBone::Awake() {
    VrmSpringBone::Awake();
    Rebuild();
}

void SoftBone::SetSimulateSpace(Transform* space) {
    simulateSpace = space;
}

void SoftBone::Rebuild() {
    std::vector<Transform*> roots;
    // Empty references are skipped, so one missing bone does not stop the others.
    for (auto& b : bones)
        if (b) roots.push_back(b.Get());
    Joint proto;
    proto.stiffness = stiffness;
    proto.gravityPower = gravityPower;
    proto.dragForce = dragForce;
    // Rest rotations are read from the pose as it is now.
    for (auto& j : joints)
        if (Transform* t = j.transform.Get()) t->SetLocalRotation(j.initialLocalRotation);
    BuildFromRoots(roots, proto);
    SetCenter(simulateSpace.Get());
    Setup();
}

}  // namespace engine
