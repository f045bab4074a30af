/*
 * Moves the shadow object from a timed loop instead of every frame. SetTarget supplies the
 * animator and the floor height, and SetActive starts the loop, which runs until the flag is
 * cleared or the component is destroyed.
 */
#include "app/shooting/qr_event/FollowTargetXZ.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"

namespace mirova {

void FollowTargetXZ::VisitFields(engine::FieldVisitor& v) {
    v.Field("fps", fps);
    v.Field("plane", plane);
    v.Field("projector", projector);
    v.Field("fixHeight", fixHeight);
    v.Field("millisecondsDelay", millisecondsDelay);
}

// The field changes its meaning here, from the length of a second to the wait between two steps:
// 1000 / 15 gives 66 ms.
void FollowTargetXZ::Awake() {
    // A rate below one a second would stall the shadow; hold it to at least 1.
    millisecondsDelay = millisecondsDelay / std::max(1, fps);
}

void FollowTargetXZ::SetTarget(engine::Animator* targetAnimator, float height) {
    animator = targetAnimator;
    fixHeight = height;
}

void FollowTargetXZ::SetActive(bool flag) {
    if (flag == isActive) return;
    isActive = flag;
    if (auto* p = plane.Get()) p->SetActive(flag);
    if (auto* p = projector.Get()) p->SetActive(flag);
    if (flag) UpdateLoop().Forget();
}

void FollowTargetXZ::Step() {
    // The step that looks up the hips does not move the object or count as an update; following
    // begins one wait later.
    if (!animator.Get() || !target.Get()) {
        if (auto* a = animator.Get()) target = a->GetBoneTransform(engine::HumanBodyBones::Hips);
        return;
    }
    const glm::vec3 p = target->Position();
    GetTransform()->SetPosition({p.x, fixHeight, p.z});
    ++updates;
}

engine::Task<> FollowTargetXZ::UpdateLoop() {
    auto token = engine::GetCancellationTokenOnDestroy(this);
    try {
        while (isActive) {
            // An fps above 1000 would have made the wait 0.
            co_await engine::Delay(std::max(1, millisecondsDelay), token);
            Step();
        }
    } catch (const std::exception&) {
        // Ends with the component.
    }
}

}  // namespace mirova
