#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanPose.h"

namespace engine {

// One animated value of a generic clip.
struct GenericValue {
    glm::vec4 value{0.0f};  // xyz for vectors, xyzw for rotations, x for scalars
    float weight = 0;
};

// The result of evaluating a playable: a humanoid pose, root motion,
// expression weights and generic channels. Blending accumulates weighted
// contributions and Finish() divides them out.
struct AnimationStream {
    bool hasHuman = false;
    float humanWeight = 0;
    HumanPose pose;
    glm::vec3 rootMotionDelta{0.0f};   // hips-height units, root space, this frame
    glm::vec3 rootMotionOffset{0.0f};  // travel since the clip start, removed from the hips when applied
    std::map<std::string, GenericValue> expressions;
    // Keyed by "path|property|shape".
    std::map<std::string, std::pair<const GenericCurve*, GenericValue>> generic;

    void Clear();
    // Adds `other` scaled by `weight` (streams built by Sample or Finish).
    void Accumulate(const AnimationStream& other, float weight);
    // Turns accumulated sums back into values.
    void Finish();
    // Layers `top` over this stream: each channel of `top` replaces this
    // one's by `weight` (0 keeps this, 1 takes top).
    void BlendOver(const AnimationStream& top, float weight);
    bool Empty() const { return !hasHuman && expressions.empty() && generic.empty(); }

    static std::string GenericKey(const GenericCurve& c);
};

}  // namespace engine
