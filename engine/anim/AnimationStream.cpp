/*
 * Implements the arithmetic for mixing evaluated animation, in two ways. Averaging goes Clear,
 * then Accumulate once per contribution, then Finish, and between those calls the stream holds
 * weighted sums, not usable values. Layering with BlendOver works on finished streams and needs no
 * Finish afterwards. Both match expressions by name and generic channels by key, and treat
 * rotations apart from other values.
 */
#include "engine/anim/AnimationStream.h"

#include "engine/core/Math.h"

namespace engine {
namespace {
// A quaternion and its negation are the same rotation, so the sign nearer to ref can be picked
// freely before summing.
glm::quat Aligned(const glm::quat& ref, const glm::quat& q) {
    return glm::dot(ref, q) < 0 ? -q : q;
}
}  // namespace

// Curves from different clips that drive the same property of the same path get the same key,
// which is what lets them blend.
std::string AnimationStream::GenericKey(const GenericCurve& c) {
    return c.path + "|" + std::to_string(static_cast<int>(c.property)) + "|" + c.blendShape;
}

void AnimationStream::Clear() {
    hasHuman = false;
    humanWeight = 0;
    pose = HumanPose();
    rootMotionDelta = glm::vec3(0.0f);
    rootMotionOffset = glm::vec3(0.0f);
    expressions.clear();
    generic.clear();
}

void AnimationStream::Accumulate(const AnimationStream& o, float w) {
    if (w <= 0) return;
    if (o.hasHuman) {
        // The first humanoid contribution resets the sums to zero. Identity rotations would not do
        // here, as they would count as an extra contribution.
        if (!hasHuman || humanWeight == 0) {
            hasHuman = true;
            humanWeight = 0;
            pose.bodyPosition = glm::vec3(0.0f);
            pose.bodyRotation = glm::quat(0, 0, 0, 0);
            for (auto& q : pose.boneRotations) q = glm::quat(0, 0, 0, 0);
            rootMotionDelta = glm::vec3(0.0f);
            rootMotionOffset = glm::vec3(0.0f);
        }
        auto add = [&](glm::quat& acc, const glm::quat& q) {
            // Align with what is there so opposite signs of one rotation don't cancel.
            glm::quat ref = (acc.w == 0 && acc.x == 0 && acc.y == 0 && acc.z == 0) ? q : acc;
            // Without the sign flip, q and -q at weight 0.5 each would sum to zero and lose the
            // rotation.
            glm::quat a = Aligned(ref, q);
            acc = glm::quat(acc.w + a.w * w, acc.x + a.x * w, acc.y + a.y * w, acc.z + a.z * w);
        };
        add(pose.bodyRotation, o.pose.bodyRotation);
        for (size_t i = 0; i < pose.boneRotations.size(); ++i)
            add(pose.boneRotations[i], o.pose.boneRotations[i]);
        pose.bodyPosition += o.pose.bodyPosition * w;
        rootMotionDelta += o.rootMotionDelta * w;
        rootMotionOffset += o.rootMotionOffset * w;
        humanWeight += w;
    }
    for (auto& [name, v] : o.expressions) {
        auto& e = expressions[name];
        e.value += v.value * w;
        e.weight += w;
    }
    for (auto& [key, cv] : o.generic) {
        auto& slot = generic[key];
        // Only the pointer is stored, so the curve has to outlive the stream.
        slot.first = cv.first;
        if (cv.first->property == GenericProperty::LocalRotation && slot.second.weight > 0) {
            // The slot stores x, y, z, w, while this glm::quat constructor takes w first, so the
            // components are reordered on the way in and out.
            glm::quat acc(slot.second.value.w, slot.second.value.x, slot.second.value.y, slot.second.value.z);
            glm::quat q(cv.second.value.w, cv.second.value.x, cv.second.value.y, cv.second.value.z);
            q = Aligned(acc, q);
            slot.second.value += glm::vec4(q.x, q.y, q.z, q.w) * w;
        } else {
            slot.second.value += cv.second.value * w;
        }
        slot.second.weight += w;
    }
}

// Each channel is divided by the weight it gathered itself, so inputs that lack a channel don't
// pull it towards zero. Values 2 and 4 at weight 0.25 each sum to 1.5 over 0.5, which gives 3.
// Weights end at 1, so the stream can itself be accumulated or layered.
void AnimationStream::Finish() {
    if (hasHuman && humanWeight > 0) {
        float inv = 1.0f / humanWeight;
        pose.bodyPosition *= inv;
        rootMotionDelta *= inv;
        rootMotionOffset *= inv;
        // Normalising takes the place of dividing by the weight, since scaling a quaternion sum
        // doesn't change its direction.
        pose.bodyRotation = SafeNormalize(pose.bodyRotation);
        for (auto& q : pose.boneRotations) q = SafeNormalize(q);
        humanWeight = 1;
    }
    for (auto& [name, e] : expressions) {
        if (e.weight > 0) e.value /= e.weight;
        e.weight = 1;
    }
    for (auto& [key, slot] : generic) {
        auto& v = slot.second;
        if (v.weight > 0) v.value /= v.weight;
        if (slot.first->property == GenericProperty::LocalRotation) {
            glm::quat q = SafeNormalize(glm::quat(v.value.w, v.value.x, v.value.y, v.value.z));
            v.value = glm::vec4(q.x, q.y, q.z, q.w);
        }
        v.weight = 1;
    }
}

void AnimationStream::BlendOver(const AnimationStream& top, float w) {
    if (w <= 0) return;
    w = std::min(w, 1.0f);
    if (top.hasHuman) {
        // With no humanoid pose underneath there is nothing to blend from, so the pose is taken
        // whole at any weight, while root motion is scaled as if blended from standing still.
        if (!hasHuman) {
            hasHuman = true;
            humanWeight = 1;
            pose = top.pose;
            rootMotionDelta = top.rootMotionDelta * w;
            rootMotionOffset = top.rootMotionOffset * w;
        } else {
            pose.bodyPosition += (top.pose.bodyPosition - pose.bodyPosition) * w;
            pose.bodyRotation = Nlerp(pose.bodyRotation, top.pose.bodyRotation, w);
            for (size_t i = 0; i < pose.boneRotations.size(); ++i)
                pose.boneRotations[i] = Nlerp(pose.boneRotations[i], top.pose.boneRotations[i], w);
            rootMotionDelta += (top.rootMotionDelta - rootMotionDelta) * w;
            rootMotionOffset += (top.rootMotionOffset - rootMotionOffset) * w;
        }
    }
    for (auto& [name, v] : top.expressions) {
        auto it = expressions.find(name);
        if (it == expressions.end()) {
            // An expression missing below counts as 0 there: 0.8 layered at 0.5 gives 0.4.
            expressions[name] = GenericValue{v.value * w, 1};
        } else {
            it->second.value += (v.value - it->second.value) * w;
        }
    }
    for (auto& [key, cv] : top.generic) {
        auto it = generic.find(key);
        // A generic channel missing below has no known base value, so it is taken whole rather
        // than faded in from zero, which would, for example, shrink a scale.
        if (it == generic.end() || w >= 1) {
            generic[key] = cv;
            continue;
        }
        auto& v = it->second.second;
        if (cv.first->property == GenericProperty::LocalRotation) {
            glm::quat a(v.value.w, v.value.x, v.value.y, v.value.z);
            glm::quat b(cv.second.value.w, cv.second.value.x, cv.second.value.y, cv.second.value.z);
            glm::quat r = Nlerp(a, b, w);
            v.value = glm::vec4(r.x, r.y, r.z, r.w);
        } else {
            v.value += (cv.second.value - v.value) * w;
        }
    }
}

}  // namespace engine
