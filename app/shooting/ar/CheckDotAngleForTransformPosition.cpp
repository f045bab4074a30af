/*
 * Decides from dot products of directions whether the camera looks at the character from too far
 * below. The first Check with a live animator finds the hip and leg bones and hangs a marker on
 * the hips; later checks read their current positions, so the result follows the pose. The hips
 * are tested first, then each upper leg, then the middle between the legs, and the first limit
 * reached forbids the view. The field dot holds the last product compared.
 */
#include "app/shooting/ar/CheckDotAngleForTransformPosition.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

namespace {
// A vector too short to have a direction becomes zero, so its dot products are 0 and not NaN.
glm::vec3 Normalise(const glm::vec3& v) {
    const float length = glm::length(v);
    return length < 0.00001f ? glm::vec3(0.0f) : v / length;
}
}  // namespace

CheckDotAngleForTransformPosition::CheckDotAngleForTransformPosition(engine::Animator* animator,
                                                                     engine::Transform* cameraTransform,
                                                                     float limitHipDot, float limitLegDot,
                                                                     float limitLegCenterDot)
    : cameraTransform(cameraTransform),
      animator(animator),
      limitHipDot(limitHipDot),
      limitLegDot(limitLegDot),
      limitLegCenterDot(limitLegCenterDot) {}

CheckDotAngleForTransformPosition::~CheckDotAngleForTransformPosition() {
    // The marker belongs to this check; a later check makes its own.
    if (auto* rig = hipRig.Get()) engine::Destroy(rig->GetGameObject());
}

bool CheckDotAngleForTransformPosition::Check() {
    // The tolerance means that a hips limit such as -0.995 also counts as off, and the leg tests
    // are then skipped too.
    if (std::abs(limitHipDot + 1.0f) <= 0.01f) return false;
    if (!bonesLooked_ && !hip) {
        if (auto* a = animator.Get()) {
            // Set only when the animator is there, so a missing animator is tried again at the
            // next check, while bones a model lacks are not searched for every frame.
            bonesLooked_ = true;
            using engine::HumanBodyBones;
            hip = engine::Ref<engine::Transform>(a->GetBoneTransform(HumanBodyBones::Hips));
            leftUpperLeg = engine::Ref<engine::Transform>(a->GetBoneTransform(HumanBodyBones::LeftUpperLeg));
            leftLowerLeg = engine::Ref<engine::Transform>(a->GetBoneTransform(HumanBodyBones::LeftLowerLeg));
            rightUpperLeg =
                engine::Ref<engine::Transform>(a->GetBoneTransform(HumanBodyBones::RightUpperLeg));
            rightLowerLeg =
                engine::Ref<engine::Transform>(a->GetBoneTransform(HumanBodyBones::RightLowerLeg));
            if (auto* h = hip.Get()) {
                // Turns with the hips from now on: its up axis is the hips' turn applied to world up.
                auto* rig = engine::GameObject::Create("hipRig");
                rig->GetTransform()->SetParent(h, true);
                rig->GetTransform()->SetPosition(h->Position());
                // With no turn in world space the marker's up axis starts as world up, however the
                // hip bone's own axes lie. The hips' pose at this moment therefore counts as
                // upright.
                rig->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
                hipRig = engine::Ref<engine::Transform>(rig->GetTransform());
            }
        }
    }
    auto* h = hip.Get();
    auto* rig = hipRig.Get();
    auto* camera = cameraTransform.Get();
    if (!h || !rig || !camera) return false;
    const glm::vec3 cameraPosition = camera->Position();

    const glm::vec3 toCamera = Normalise(cameraPosition - h->Position());
    const glm::vec3 down = -Normalise(rig->Up());
    // With upright hips, a camera straight below gives 1, one level with the hips 0 and one
    // straight above -1. A limit of 0.5 thus forbids cameras within 60 degrees of straight down.
    dot = glm::dot(toCamera, down);
    if (dot >= limitHipDot) return true;

    auto* lu = leftUpperLeg.Get();
    auto* ll = leftLowerLeg.Get();
    auto* ru = rightUpperLeg.Get();
    auto* rl = rightLowerLeg.Get();
    // Without all four leg bones the hips test alone decides.
    if (!lu || !ll || !ru || !rl) return false;
    // Points from the top of the leg to the knee, so the products below near 1 as the camera comes
    // into line with the thigh on the knee's side.
    const glm::vec3 right = Normalise(rl->Position() - ru->Position());
    const glm::vec3 left = Normalise(ll->Position() - lu->Position());
    if (limitLegDot > -1.0f) {
        dot = glm::dot(right, Normalise(cameraPosition - ru->Position()));
        if (dot >= limitLegDot) return true;
        dot = glm::dot(left, Normalise(cameraPosition - lu->Position()));
        if (dot >= limitLegDot) return true;
    }
    if (limitLegCenterDot > -1.0f) {
        const glm::vec3 centre = (ru->Position() + lu->Position()) * 0.5f;
        // The mean is not normalised, so spread legs lower the product: parallel legs can reach 1,
        // legs 90 degrees apart about 0.707 at most.
        const glm::vec3 mean = (right + left) * 0.5f;
        dot = glm::dot(mean, Normalise(cameraPosition - centre));
        return dot >= limitLegCenterDot;
    }
    return false;
}

}  // namespace mirova
