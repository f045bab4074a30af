#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/HumanPose.h"
#include "engine/core/Object.h"

namespace engine {

struct AnimationStream;

// What a clip does past its end unless its player says otherwise.
enum class ClipWrapMode { Once, Loop, ClampForever };

// A property of a transform (or its object) that a generic clip animates.
enum class GenericProperty { LocalPosition, LocalRotation, LocalScale, Active, BlendShape };

struct GenericCurve {
    std::string path;  // below the animated object; "" for the object itself
    GenericProperty property = GenericProperty::LocalPosition;
    std::string blendShape;  // for BlendShape: the shape's name
    Vector3Curve vector;     // LocalPosition, LocalScale
    QuaternionCurve rotation;
    FloatCurve scalar;  // Active (> 0.5 is active), BlendShape (0..100)
};

// Keyframed animation. A humanoid clip holds normalised bone rotations (see
// HumanPose) and the hips' position in hips-height units, so it fits any
// humanoid; expression curves hold weights 0..1 by expression name. A
// generic clip animates transforms by path (props).
class AnimationClip : public Object {
public:
    float length = 0;
    float frameRate = 30;
    ClipWrapMode wrapMode = ClipWrapMode::Once;

    bool isHuman = false;
    std::array<QuaternionCurve, kHumanBoneCount> boneRotations;
    Vector3Curve bodyPosition;
    std::map<std::string, FloatCurve> expressions;
    std::vector<GenericCurve> generic;

    bool HasBone(HumanBodyBones b) const { return !boneRotations[static_cast<size_t>(b)].Empty(); }
    // Samples the clip at `time` (already wrapped into [0, length]) into `out`.
    void Sample(float time, AnimationStream& out) const;
    // The hips' horizontal travel since the clip's start, in hips-height units.
    glm::vec3 RootOffset(float time) const;
    // Recomputes `length` from the longest curve.
    void RecalculateLength();

    // A generic clip from JSON (see docs/formats/animation-clip.md). Throws
    // std::runtime_error naming the problem on a malformed document.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& j);
};

}  // namespace engine
