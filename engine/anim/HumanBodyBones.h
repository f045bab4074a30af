#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// The humanoid bones, numbered as the app's data numbers them (0 hips ... 54
// upper chest). Thumb joints are named proximal/intermediate/distal, which
// VRM 1.0 calls metacarpal/proximal/distal.
enum class HumanBodyBones : int {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    LeftThumbProximal,
    LeftThumbIntermediate,
    LeftThumbDistal,
    LeftIndexProximal,
    LeftIndexIntermediate,
    LeftIndexDistal,
    LeftMiddleProximal,
    LeftMiddleIntermediate,
    LeftMiddleDistal,
    LeftRingProximal,
    LeftRingIntermediate,
    LeftRingDistal,
    LeftLittleProximal,
    LeftLittleIntermediate,
    LeftLittleDistal,
    RightThumbProximal,
    RightThumbIntermediate,
    RightThumbDistal,
    RightIndexProximal,
    RightIndexIntermediate,
    RightIndexDistal,
    RightMiddleProximal,
    RightMiddleIntermediate,
    RightMiddleDistal,
    RightRingProximal,
    RightRingIntermediate,
    RightRingDistal,
    RightLittleProximal,
    RightLittleIntermediate,
    RightLittleDistal,
    UpperChest,
    LastBone,
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// Which part of the body a bone belongs to (for copying a pose by region).
enum class HumanBodyRegion { Body, Head, Legs, Arms, Fingers };

namespace HumanBones {
// The VRM 1.0 name ("hips", "leftThumbMetacarpal", ...).
std::string_view Name(HumanBodyBones bone);
// From a VRM 1.0 name; nullopt for an unknown name.
std::optional<HumanBodyBones> FromName(std::string_view name);
// From a VRM 0.x name (its thumbs are proximal/intermediate/distal).
std::optional<HumanBodyBones> FromVrm0Name(std::string_view name);
// The nearest bone above in the standard humanoid tree (LastBone for hips).
HumanBodyBones Parent(HumanBodyBones bone);
// The bones every humanoid must have.
bool IsRequired(HumanBodyBones bone);
HumanBodyRegion Region(HumanBodyBones bone);
// Left <-> right counterpart (itself for centre bones).
HumanBodyBones Mirror(HumanBodyBones bone);
inline HumanBodyBones At(int index) {
    return static_cast<HumanBodyBones>(index);
}
inline int Index(HumanBodyBones bone) {
    return static_cast<int>(bone);
}
}  // namespace HumanBones

}  // namespace engine
