/*
 * Answers questions about humanoid bones from one constant table with a row per bone. Lookups by
 * bone index the table with the enum value, while lookups by name scan it from the top. Mirror
 * combines both: it takes a bone's name, swaps the side prefix and searches for the result. There
 * is no mutable state, so calls may come in any order.
 */
#include "engine/anim/HumanBodyBones.h"

#include <string>

namespace engine::HumanBones {
namespace {
using B = HumanBodyBones;

// One row of the table. `name` is the VRM 1.0 name, and `parent` is LastBone for the hips, which
// have none.
struct BoneInfo {
    std::string_view name;
    std::string_view vrm0Name;
    B parent;
    bool required;
    HumanBodyRegion region;
};

// Row i describes the bone with enum value i, so rows must stay in the order of HumanBodyBones; a
// misplaced row would give a bone another's name and parent. A parent may come later in the order:
// neck (9) hangs below upperChest (54), so a loop by index does not always meet parents first. A
// parent may also be optional, so code that climbs the tree must expect bones a model lacks. The
// thumb names differ between the columns: "leftThumbProximal" is the intermediate joint in the
// first and the proximal one in the second.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones = {{
    {"hips", "hips", B::LastBone, true, HumanBodyRegion::Body},
    {"leftUpperLeg", "leftUpperLeg", B::Hips, true, HumanBodyRegion::Legs},
    {"rightUpperLeg", "rightUpperLeg", B::Hips, true, HumanBodyRegion::Legs},
    {"leftLowerLeg", "leftLowerLeg", B::LeftUpperLeg, true, HumanBodyRegion::Legs},
    {"rightLowerLeg", "rightLowerLeg", B::RightUpperLeg, true, HumanBodyRegion::Legs},
    {"leftFoot", "leftFoot", B::LeftLowerLeg, true, HumanBodyRegion::Legs},
    {"rightFoot", "rightFoot", B::RightLowerLeg, true, HumanBodyRegion::Legs},
    {"spine", "spine", B::Hips, true, HumanBodyRegion::Body},
    {"chest", "chest", B::Spine, false, HumanBodyRegion::Body},
    {"neck", "neck", B::UpperChest, false, HumanBodyRegion::Head},
    {"head", "head", B::Neck, true, HumanBodyRegion::Head},
    {"leftShoulder", "leftShoulder", B::UpperChest, false, HumanBodyRegion::Arms},
    {"rightShoulder", "rightShoulder", B::UpperChest, false, HumanBodyRegion::Arms},
    {"leftUpperArm", "leftUpperArm", B::LeftShoulder, true, HumanBodyRegion::Arms},
    {"rightUpperArm", "rightUpperArm", B::RightShoulder, true, HumanBodyRegion::Arms},
    {"leftLowerArm", "leftLowerArm", B::LeftUpperArm, true, HumanBodyRegion::Arms},
    {"rightLowerArm", "rightLowerArm", B::RightUpperArm, true, HumanBodyRegion::Arms},
    {"leftHand", "leftHand", B::LeftLowerArm, true, HumanBodyRegion::Arms},
    {"rightHand", "rightHand", B::RightLowerArm, true, HumanBodyRegion::Arms},
    {"leftToes", "leftToes", B::LeftFoot, false, HumanBodyRegion::Legs},
    {"rightToes", "rightToes", B::RightFoot, false, HumanBodyRegion::Legs},
    {"leftEye", "leftEye", B::Head, false, HumanBodyRegion::Head},
    {"rightEye", "rightEye", B::Head, false, HumanBodyRegion::Head},
    {"jaw", "jaw", B::Head, false, HumanBodyRegion::Head},
    {"leftThumbMetacarpal", "leftThumbProximal", B::LeftHand, false, HumanBodyRegion::Fingers},
    {"leftThumbProximal", "leftThumbIntermediate", B::LeftThumbProximal, false, HumanBodyRegion::Fingers},
    {"leftThumbDistal", "leftThumbDistal", B::LeftThumbIntermediate, false, HumanBodyRegion::Fingers},
    {"leftIndexProximal", "leftIndexProximal", B::LeftHand, false, HumanBodyRegion::Fingers},
    {"leftIndexIntermediate", "leftIndexIntermediate", B::LeftIndexProximal, false, HumanBodyRegion::Fingers},
    {"leftIndexDistal", "leftIndexDistal", B::LeftIndexIntermediate, false, HumanBodyRegion::Fingers},
    {"leftMiddleProximal", "leftMiddleProximal", B::LeftHand, false, HumanBodyRegion::Fingers},
    {"leftMiddleIntermediate", "leftMiddleIntermediate", B::LeftMiddleProximal, false,
     HumanBodyRegion::Fingers},
    {"leftMiddleDistal", "leftMiddleDistal", B::LeftMiddleIntermediate, false, HumanBodyRegion::Fingers},
    {"leftRingProximal", "leftRingProximal", B::LeftHand, false, HumanBodyRegion::Fingers},
    {"leftRingIntermediate", "leftRingIntermediate", B::LeftRingProximal, false, HumanBodyRegion::Fingers},
    {"leftRingDistal", "leftRingDistal", B::LeftRingIntermediate, false, HumanBodyRegion::Fingers},
    {"leftLittleProximal", "leftLittleProximal", B::LeftHand, false, HumanBodyRegion::Fingers},
    {"leftLittleIntermediate", "leftLittleIntermediate", B::LeftLittleProximal, false,
     HumanBodyRegion::Fingers},
    {"leftLittleDistal", "leftLittleDistal", B::LeftLittleIntermediate, false, HumanBodyRegion::Fingers},
    {"rightThumbMetacarpal", "rightThumbProximal", B::RightHand, false, HumanBodyRegion::Fingers},
    {"rightThumbProximal", "rightThumbIntermediate", B::RightThumbProximal, false, HumanBodyRegion::Fingers},
    {"rightThumbDistal", "rightThumbDistal", B::RightThumbIntermediate, false, HumanBodyRegion::Fingers},
    {"rightIndexProximal", "rightIndexProximal", B::RightHand, false, HumanBodyRegion::Fingers},
    {"rightIndexIntermediate", "rightIndexIntermediate", B::RightIndexProximal, false,
     HumanBodyRegion::Fingers},
    {"rightIndexDistal", "rightIndexDistal", B::RightIndexIntermediate, false, HumanBodyRegion::Fingers},
    {"rightMiddleProximal", "rightMiddleProximal", B::RightHand, false, HumanBodyRegion::Fingers},
    {"rightMiddleIntermediate", "rightMiddleIntermediate", B::RightMiddleProximal, false,
     HumanBodyRegion::Fingers},
    {"rightMiddleDistal", "rightMiddleDistal", B::RightMiddleIntermediate, false, HumanBodyRegion::Fingers},
    {"rightRingProximal", "rightRingProximal", B::RightHand, false, HumanBodyRegion::Fingers},
    {"rightRingIntermediate", "rightRingIntermediate", B::RightRingProximal, false, HumanBodyRegion::Fingers},
    {"rightRingDistal", "rightRingDistal", B::RightRingIntermediate, false, HumanBodyRegion::Fingers},
    {"rightLittleProximal", "rightLittleProximal", B::RightHand, false, HumanBodyRegion::Fingers},
    {"rightLittleIntermediate", "rightLittleIntermediate", B::RightLittleProximal, false,
     HumanBodyRegion::Fingers},
    {"rightLittleDistal", "rightLittleDistal", B::RightLittleIntermediate, false, HumanBodyRegion::Fingers},
    {"upperChest", "upperChest", B::Chest, false, HumanBodyRegion::Body},
}};

// at() checks the range, so LastBone (55) or a negative value throws std::out_of_range instead of
// reading past the table.
const BoneInfo& Info(B bone) {
    return kBones.at(static_cast<size_t>(bone));
}
}  // namespace

// LastBone gives an empty name, which matches no row in FromName. The view refers to a string
// literal, so it stays valid.
std::string_view Name(HumanBodyBones bone) {
    if (bone == B::LastBone) return "";
    return Info(bone).name;
}

// The match is exact and case-sensitive: "leftHand" is found, "LeftHand" is not.
std::optional<HumanBodyBones> FromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kBones[static_cast<size_t>(i)].name == name) return At(i);
    return std::nullopt;
}

// Same scan over the VRM 0.x column. Using the wrong one of the two functions shifts thumbs by a
// joint without an error, because "leftThumbProximal" is found in both.
std::optional<HumanBodyBones> FromVrm0Name(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kBones[static_cast<size_t>(i)].vrm0Name == name) return At(i);
    return std::nullopt;
}

// LastBone maps to itself, so a climb that stops at LastBone ends after the hips.
HumanBodyBones Parent(HumanBodyBones bone) {
    return bone == B::LastBone ? B::LastBone : Info(bone).parent;
}
bool IsRequired(HumanBodyBones bone) {
    return bone != B::LastBone && Info(bone).required;
}
// Needs a real bone, as Info throws for LastBone. Hands count as Arms, not Fingers, and the neck
// as Head.
HumanBodyRegion Region(HumanBodyBones bone) {
    return Info(bone).region;
}

// Works on the VRM 1.0 names: "leftHand" loses its first four characters and becomes "rightHand".
// A name without a side prefix, such as LastBone's empty one, returns the bone itself.
HumanBodyBones Mirror(HumanBodyBones bone) {
    std::string_view n = Name(bone);
    std::string other;
    if (n.starts_with("left")) {
        other = "right" + std::string(n.substr(4));
    } else if (n.starts_with("right")) {
        other = "left" + std::string(n.substr(5));
    } else {
        return bone;
    }
    return FromName(other).value_or(bone);
}

}  // namespace engine::HumanBones
