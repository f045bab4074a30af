/*
 * Turns a gaze direction into eye-bone rotations or into the four look expressions. The direction
 * is a yaw and pitch in degrees, positive towards +x and +y of the model. It comes from
 * SetYawPitch or, while a target and a usable head exist, is worked out anew in each Evaluate,
 * replacing angles set by hand. ApplyDirection runs only when dirty_ is up.
 */
#include "engine/vrm/VrmLookAtComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmRuntime.h"

namespace engine {
namespace {
// Rises linearly and then holds: with an input maximum of 90 and an output scale of 10, 45 gives 5
// and 120 gives 10. Only the upper end is limited, so callers pass magnitudes. A maximum of 0 or
// less returns 0 and avoids the division.
float Map(const VrmLookAtRangeMap& r, float degrees) {
    if (r.inputMaxValue <= 0) return 0;
    return std::min(degrees, r.inputMaxValue) / r.inputMaxValue * r.outputScale;
}
}  // namespace

void VrmLookAtComponent::Awake() {
    VrmRuntime::Get().Add(this);
}

void VrmLookAtComponent::Setup(Animator* animator, VrmExpressions* expressions) {
    animator_ = animator;
    expressions_ = expressions;
}

void VrmLookAtComponent::SetYawPitch(float yaw, float pitch) {
    yaw_ = yaw;
    pitch_ = pitch;
    dirty_ = true;
}

void VrmLookAtComponent::Evaluate() {
    Animator* a = animator_.Get();
    if (Transform* t = target.Get(); t && a) {
        Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
        const Avatar* avatar = a->GetAvatar();
        Transform* root = a->GetTransform();
        if (head && avatar && root) {
            // The head's frame with its rest orientation taken out: the model's axes.
            glm::quat headFrame =
                head->Rotation() * glm::inverse(avatar->GetBone(HumanBodyBones::Head).restWorldRotation);
            glm::vec3 origin = head->Position() + headFrame * settings.offsetFromHeadBone;
            glm::vec3 d = glm::inverse(headFrame) * (t->Position() - origin);
            // Yaw is measured from +z, so d = (1, 0, 1) gives 45 degrees. Pitch is taken against
            // the horizontal distance and so stays within -90 to 90.
            yaw_ = glm::degrees(std::atan2(d.x, d.z));
            pitch_ = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
            dirty_ = true;
        }
    }
    if (dirty_) ApplyDirection();
}

void VrmLookAtComponent::ApplyDirection() {
    dirty_ = false;
    Animator* a = animator_.Get();
    if (settings.useBones) {
        if (!a || !a->GetAvatar()) return;
        const Avatar& av = *a->GetAvatar();
        for (auto eye : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye}) {
            Transform* t = a->GetBoneTransform(eye);
            if (!t) continue;
            // Inner range for turning towards the nose, outer away from it.
            bool inward = (eye == HumanBodyBones::LeftEye) == (yaw_ > 0);
            // At a yaw of 30 the left eye uses the inner range and the right eye the outer one.
            float y = Map(inward ? settings.horizontalInner : settings.horizontalOuter, std::fabs(yaw_));
            float p = pitch_ > 0 ? Map(settings.verticalUp, pitch_) : Map(settings.verticalDown, -pitch_);
            // Map worked on magnitudes, so the sign is put back here.
            float yawDeg = yaw_ > 0 ? y : -y;
            float pitchDeg = pitch_ > 0 ? p : -p;
            // A positive turn about x tips +z downwards, hence the negated pitch. Pitch is applied
            // first, then yaw about the vertical axis.
            glm::quat n = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(-pitchDeg), glm::vec3(1, 0, 0));
            const auto& b = av.GetBone(eye);
            // Carries the turn from the model's axes into the eye's parent space. With no turn
            // this is exactly the eye's local rest rotation.
            t->SetLocalRotation(glm::normalize(glm::inverse(b.restParentRotation) * n * b.restWorldRotation));
        }
    } else if (VrmExpressions* e = expressions_.Get()) {
        // All four are written each time, so the side looked away from drops back to 0. With a
        // horizontal maximum of 60 and a scale of 1, a yaw of -30 sets lookLeft to 0.5 and
        // lookRight to 0.
        e->SetExpressionWeight(
            "lookLeft", yaw_ < 0 ? std::clamp(Map(settings.horizontalOuter, -yaw_), 0.0f, 1.0f) : 0.0f);
        e->SetExpressionWeight("lookRight",
                               yaw_ > 0 ? std::clamp(Map(settings.horizontalOuter, yaw_), 0.0f, 1.0f) : 0.0f);
        e->SetExpressionWeight("lookUp",
                               pitch_ > 0 ? std::clamp(Map(settings.verticalUp, pitch_), 0.0f, 1.0f) : 0.0f);
        e->SetExpressionWeight(
            "lookDown", pitch_ < 0 ? std::clamp(Map(settings.verticalDown, -pitch_), 0.0f, 1.0f) : 0.0f);
    }
}

}  // namespace engine
