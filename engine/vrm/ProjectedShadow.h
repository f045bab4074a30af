#pragma once

#include "engine/core/Component.h"

namespace engine {

class Transform;
class GameObject;

// A shadow of a target on the ground: a soft dark disc under the target,
// on the plane of this object's height, following it every late update. A
// blob shadow is small and even; a soft one is wider and fades out further.
class ProjectedShadow : public Component {
public:
    Ref<Transform> target;
    float size = 0.6f;  // diameter in metres
    float opacity = 0.45f;
    bool soft = false;

    void SetTarget(Transform* t) { target = t; }
    Transform* GetTarget() const { return target.Get(); }
    // The disc's object (made on first use).
    GameObject* Disc();

    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<GameObject> disc_;
};

}  // namespace engine
