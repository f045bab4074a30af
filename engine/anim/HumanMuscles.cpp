/*
 * Converts between a pose's bone rotations and a flat array of muscle values, where 1 means a turn
 * by the bone's full range about one axis. Table lists the bones that have muscles, Bones keeps
 * that list, and Slots numbers the muscles by walking it. FromPose and ToPose walk the same list
 * with a running counter, so their array positions agree with the indices that Name and Bone
 * accept. The list and the numbering are built on first use and do not change afterwards.
 */
#include "engine/anim/HumanMuscles.h"

#include <string>
#include <vector>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace engine::HumanMuscles {
namespace {
using B = HumanBodyBones;

// How a bone's rotation splits into turns about the root's axes, first axis
// outermost. A bone has up to three muscles, one per axis in this order.
enum class Order { XZY, ZYX, XYZ, YXZ };

// One table entry. An axis turns by the muscle value times `rangeDegrees`: 0.5 on the spine (40)
// is 20 degrees. Names past `count` are empty and are not reached through Slots.
struct BoneMuscles {
    B bone;
    Order order;
    int count;  // muscles of this bone (the first `count` axes of the order)
    float rangeDegrees;
    const char* names[3];
};

// The order of entries fixes the muscle numbers: spine to jaw 0-20, legs 21-36, arms 37-54,
// fingers 55-94. Moving or inserting an entry, or changing a count, renumbers what follows and so
// changes the meaning of stored muscle arrays. The counts add up to 95 and must match
// kHumanMuscleCount, since Slots fills an array of that size without a bounds check.
std::vector<BoneMuscles> Table() {
    std::vector<BoneMuscles> t = {
        {B::Spine, Order::XZY, 3, 40, {"Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right"}},
        {B::Chest, Order::XZY, 3, 40, {"Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right"}},
        {B::UpperChest,
         Order::XZY,
         3,
         20,
         {"UpperChest Front-Back", "UpperChest Left-Right", "UpperChest Twist Left-Right"}},
        {B::Neck, Order::XZY, 3, 40, {"Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right"}},
        {B::Head, Order::XZY, 3, 40, {"Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right"}},
        {B::LeftEye, Order::XYZ, 2, 15, {"Left Eye Down-Up", "Left Eye In-Out", ""}},
        {B::RightEye, Order::XYZ, 2, 15, {"Right Eye Down-Up", "Right Eye In-Out", ""}},
        {B::Jaw, Order::XYZ, 2, 10, {"Jaw Close", "Jaw Left-Right", ""}},
    };
    for (const char* side : {"Left", "Right"}) {
        // Made a std::string so that the text is compared and not the pointers.
        bool left = std::string(side) == "Left";
        t.push_back({left ? B::LeftUpperLeg : B::RightUpperLeg,
                     Order::XZY,
                     3,
                     90,
                     {left ? "Left Upper Leg Front-Back" : "Right Upper Leg Front-Back",
                      left ? "Left Upper Leg In-Out" : "Right Upper Leg In-Out",
                      left ? "Left Upper Leg Twist In-Out" : "Right Upper Leg Twist In-Out"}});
        t.push_back({left ? B::LeftLowerLeg : B::RightLowerLeg,
                     Order::XYZ,
                     2,
                     80,
                     {left ? "Left Lower Leg Stretch" : "Right Lower Leg Stretch",
                      left ? "Left Lower Leg Twist In-Out" : "Right Lower Leg Twist In-Out", ""}});
        t.push_back({left ? B::LeftFoot : B::RightFoot,
                     Order::XYZ,
                     2,
                     50,
                     {left ? "Left Foot Up-Down" : "Right Foot Up-Down",
                      left ? "Left Foot Twist In-Out" : "Right Foot Twist In-Out", ""}});
        t.push_back({left ? B::LeftToes : B::RightToes,
                     Order::XYZ,
                     1,
                     50,
                     {left ? "Left Toes Up-Down" : "Right Toes Up-Down", "", ""}});
    }
    for (const char* side : {"Left", "Right"}) {
        bool left = std::string(side) == "Left";
        t.push_back({left ? B::LeftShoulder : B::RightShoulder,
                     Order::ZYX,
                     2,
                     20,
                     {left ? "Left Shoulder Down-Up" : "Right Shoulder Down-Up",
                      left ? "Left Shoulder Front-Back" : "Right Shoulder Front-Back", ""}});
        t.push_back({left ? B::LeftUpperArm : B::RightUpperArm,
                     Order::ZYX,
                     3,
                     90,
                     {left ? "Left Arm Down-Up" : "Right Arm Down-Up",
                      left ? "Left Arm Front-Back" : "Right Arm Front-Back",
                      left ? "Left Arm Twist In-Out" : "Right Arm Twist In-Out"}});
        t.push_back({left ? B::LeftLowerArm : B::RightLowerArm,
                     Order::YXZ,
                     2,
                     80,
                     {left ? "Left Forearm Stretch" : "Right Forearm Stretch",
                      left ? "Left Forearm Twist In-Out" : "Right Forearm Twist In-Out", ""}});
        t.push_back({left ? B::LeftHand : B::RightHand,
                     Order::ZYX,
                     2,
                     80,
                     {left ? "Left Hand Down-Up" : "Right Hand Down-Up",
                      left ? "Left Hand In-Out" : "Right Hand In-Out", ""}});
    }
    for (int side = 0; side < 2; ++side) {
        // Relies on the enum keeping a hand's joints together, thumb to little finger, three each:
        // the left middle finger (f = 2) starts at 24 + 6 = 30, LeftMiddleProximal.
        int base =
            side == 0 ? HumanBones::Index(B::LeftThumbProximal) : HumanBones::Index(B::RightThumbProximal);
        static const char* kFingerNames[2][5][4] = {
            {{"Left Thumb 1 Stretched", "Left Thumb Spread", "Left Thumb 2 Stretched",
              "Left Thumb 3 Stretched"},
             {"Left Index 1 Stretched", "Left Index Spread", "Left Index 2 Stretched",
              "Left Index 3 Stretched"},
             {"Left Middle 1 Stretched", "Left Middle Spread", "Left Middle 2 Stretched",
              "Left Middle 3 Stretched"},
             {"Left Ring 1 Stretched", "Left Ring Spread", "Left Ring 2 Stretched", "Left Ring 3 Stretched"},
             {"Left Little 1 Stretched", "Left Little Spread", "Left Little 2 Stretched",
              "Left Little 3 Stretched"}},
            {{"Right Thumb 1 Stretched", "Right Thumb Spread", "Right Thumb 2 Stretched",
              "Right Thumb 3 Stretched"},
             {"Right Index 1 Stretched", "Right Index Spread", "Right Index 2 Stretched",
              "Right Index 3 Stretched"},
             {"Right Middle 1 Stretched", "Right Middle Spread", "Right Middle 2 Stretched",
              "Right Middle 3 Stretched"},
             {"Right Ring 1 Stretched", "Right Ring Spread", "Right Ring 2 Stretched",
              "Right Ring 3 Stretched"},
             {"Right Little 1 Stretched", "Right Little Spread", "Right Little 2 Stretched",
              "Right Little 3 Stretched"}}};
        for (int f = 0; f < 5; ++f) {
            auto j1 = HumanBones::At(base + f * 3), j2 = HumanBones::At(base + f * 3 + 1),
                 j3 = HumanBones::At(base + f * 3 + 2);
            const auto& nm = kFingerNames[side][f];
            // The first joint has two muscles, stretch about Z and spread about Y; the other two
            // joints only stretch. The names are listed in muscle order, so nm[1] is the spread
            // and nm[2] belongs to joint 2.
            t.push_back({j1, Order::ZYX, 2, 60, {nm[0], nm[1], ""}});
            t.push_back({j2, Order::ZYX, 1, 80, {nm[2], "", ""}});
            t.push_back({j3, Order::ZYX, 1, 80, {nm[3], "", ""}});
        }
    }
    return t;
}

// A static local is initialised once, even when several threads make the first call, so the
// returned reference stays valid.
const std::vector<BoneMuscles>& Bones() {
    static const std::vector<BoneMuscles> t = Table();
    return t;
}

// Muscle index of the first muscle of each entry; finger entries interleave
// (stretch, spread of joint 1, then joints 2 and 3), which this layout keeps.
struct Slot {
    size_t entry;
    int axis;
};
// Reverse lookup from a muscle number to its entry and axis: muscle 16 gives entry 5, axis 1,
// "Left Eye In-Out".
const std::array<Slot, kHumanMuscleCount>& Slots() {
    static const std::array<Slot, kHumanMuscleCount> s = [] {
        std::array<Slot, kHumanMuscleCount> out{};
        int m = 0;
        const auto& t = Bones();
        for (size_t e = 0; e < t.size(); ++e)
            for (int a = 0; a < t[e].count; ++a) out[static_cast<size_t>(m++)] = {e, a};
        return out;
    }();
    return s;
}

// Returns radians in the sequence of the order, not as x, y, z: for ZYX, element 0 is the turn
// about Z. Normalising first keeps scale out of the matrix. The middle angle comes out within 90
// degrees either way, so a larger turn there is expressed through the other two.
glm::vec3 Decompose(const glm::quat& q, Order o) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float a = 0, b = 0, c = 0;
    switch (o) {
        case Order::XZY:
            glm::extractEulerAngleXZY(m, a, b, c);
            break;
        case Order::ZYX:
            glm::extractEulerAngleZYX(m, a, b, c);
            break;
        case Order::XYZ:
            glm::extractEulerAngleXYZ(m, a, b, c);
            break;
        case Order::YXZ:
            glm::extractEulerAngleYXZ(m, a, b, c);
            break;
    }
    return {a, b, c};
}

// Inverse of Decompose: takes radians in the same sequence and needs the same order, because the
// same angles applied in another order give a different rotation.
glm::quat Compose(glm::vec3 v, Order o) {
    glm::mat4 m(1.0f);
    switch (o) {
        case Order::XZY:
            m = glm::eulerAngleXZY(v.x, v.y, v.z);
            break;
        case Order::ZYX:
            m = glm::eulerAngleZYX(v.x, v.y, v.z);
            break;
        case Order::XYZ:
            m = glm::eulerAngleXYZ(v.x, v.y, v.z);
            break;
        case Order::YXZ:
            m = glm::eulerAngleYXZ(v.x, v.y, v.z);
            break;
    }
    return glm::normalize(glm::quat_cast(m));
}
}  // namespace

// An index outside 0 to kHumanMuscleCount - 1 gives an empty name.
std::string_view Name(int muscle) {
    if (muscle < 0 || muscle >= kHumanMuscleCount) return "";
    auto s = Slots()[static_cast<size_t>(muscle)];
    return Bones()[s.entry].names[s.axis];
}

HumanBodyBones Bone(int muscle) {
    if (muscle < 0 || muscle >= kHumanMuscleCount) return HumanBodyBones::LastBone;
    return Bones()[Slots()[static_cast<size_t>(muscle)].entry].bone;
}

// Values are not clamped: a spine bent by 60 degrees gives 60 / 40 = 1.5. Axes past `count` are
// dropped, so a foot's turn about Z is lost and a round trip through muscles need not return the
// same pose.
void FromPose(const HumanPose& pose, HumanMuscleArray& muscles) {
    int m = 0;
    for (const auto& e : Bones()) {
        glm::vec3 angles = Decompose(pose.Bone(e.bone), e.order);
        float range = glm::radians(e.rangeDegrees);
        for (int a = 0; a < e.count; ++a) muscles[static_cast<size_t>(m++)] = angles[a] / range;
    }
}

// Replaces the whole rotation of each bone in the table, with unused axes at 0. Bones without
// muscles, such as the hips, keep what the pose already holds.
void ToPose(const HumanMuscleArray& muscles, HumanPose& pose) {
    int m = 0;
    for (const auto& e : Bones()) {
        glm::vec3 angles(0.0f);
        float range = glm::radians(e.rangeDegrees);
        // Takes values in exactly the order FromPose writes them; the counter runs on across
        // bones.
        for (int a = 0; a < e.count; ++a) angles[a] = muscles[static_cast<size_t>(m++)] * range;
        pose.Bone(e.bone) = Compose(angles, e.order);
    }
}

}  // namespace engine::HumanMuscles
