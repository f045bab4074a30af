#pragma once

#include <array>
#include <string_view>

#include "engine/anim/HumanPose.h"

namespace engine {

constexpr int kHumanMuscleCount = 95;
using HumanMuscleArray = std::array<float, kHumanMuscleCount>;

// The humanoid muscle space: each muscle is one turn of one bone about one of
// the root's axes, as a fraction of its range (1 is a full range turn).
// Order: 0..20 spine, chest, upper chest, neck, head, eyes and jaw; 21..36 the
// legs (8 each: upper leg front-back, in-out, twist; lower leg stretch, twist;
// foot up-down, twist; toes); 37..54 shoulders and arms (9 each: shoulder
// down-up, front-back; arm down-up, front-back, twist; forearm stretch,
// twist; hand down-up, in-out); 55..94 the fingers (20 a hand: for thumb,
// index, middle, ring and little, the first joint's stretch and spread, then
// the second and third joints' stretch). Pose rotations a bone cannot make
// with its muscles (a knee turning sideways) are dropped on the way in.
namespace HumanMuscles {
std::string_view Name(int muscle);
HumanBodyBones Bone(int muscle);
// Muscles of a pose's bone rotations (hips and body are not muscles).
void FromPose(const HumanPose& pose, HumanMuscleArray& muscles);
// Bone rotations from muscles; hips and body are left as they are.
void ToPose(const HumanMuscleArray& muscles, HumanPose& pose);
}  // namespace HumanMuscles

}  // namespace engine
