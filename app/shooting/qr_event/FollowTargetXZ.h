#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace mirova {

// Holds the character's shadow under its hips: while active, `fps` times a second, the object moves
// to the hips' x and z at the floor height `fixHeight`, with the shadow plane and projector shown.
class FollowTargetXZ : public engine::Component {
public:
    int fps = 15;
    engine::Ref<engine::GameObject> plane;
    engine::Ref<engine::GameObject> projector;
    float fixHeight = 0.0f;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> animator;
    bool isActive = false;
    int millisecondsDelay = 1000;

    void SetTarget(engine::Animator* targetAnimator, float height);
    void SetActive(bool flag);
    // Updates done by the loop since the component was made.
    int UpdateCount() const { return updates; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    engine::Task<> UpdateLoop();
    void Step();
    int updates = 0;
};

}  // namespace mirova
