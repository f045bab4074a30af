/*
 * Checks the humanoid layer in three steps: bone names and indices, the avatar and pose handler
 * that convert between a rig's transforms and a normalised pose, and the conversion between muscle
 * values and poses. The rigs come from MakeRig, which can turn the rest frames without moving a
 * joint, so one set of world positions serves for differently built models. The muscle tests need
 * neither rig nor app, as they work on poses alone.
 */
#include <gtest/gtest.h>

#include "TestRig.h"
#include "engine/anim/HumanPoseHandler.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using animtest::MakeRig;

namespace {

TEST(Humanoid, BoneNamesRoundTripAndMapVrm0Thumbs) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto b = HumanBones::At(i);
        EXPECT_EQ(HumanBones::FromName(HumanBones::Name(b)), b) << i;
    }
    // VRM 1 calls the thumb joint nearest the wrist metacarpal, while VRM 0 calls it proximal.
    // Both names must lead to the same bone, or a thumb would be posed one joint off.
    EXPECT_EQ(HumanBones::FromName("leftThumbMetacarpal"), HumanBodyBones::LeftThumbProximal);
    EXPECT_EQ(HumanBones::FromVrm0Name("leftThumbProximal"), HumanBodyBones::LeftThumbProximal);
    EXPECT_EQ(HumanBones::FromVrm0Name("leftThumbIntermediate"), HumanBodyBones::LeftThumbIntermediate);
    EXPECT_EQ(HumanBones::Mirror(HumanBodyBones::LeftHand), HumanBodyBones::RightHand);
    // Bone arrays are indexed by the enum's value, so these fixed numbers guard its order.
    EXPECT_EQ(HumanBones::Index(HumanBodyBones::UpperChest), 54);
    EXPECT_EQ(HumanBones::Index(HumanBodyBones::LeftToes), 19);
}

TEST(Humanoid, AvatarRefusesAMissingRequiredBone) {
    engine::testing::HeadlessApp app;
    auto rig = MakeRig("A");
    auto bones = rig.bones;
    // The left foot is a required bone, so an empty entry makes Build throw.
    bones[static_cast<size_t>(HumanBodyBones::LeftFoot)] = nullptr;
    EXPECT_THROW(Avatar::Build(*rig.root->GetTransform(), bones), std::invalid_argument);
    GameObject* stray = GameObject::Create("Stray");
    // The full list is restored first, so that the stray jaw is the only reason to refuse.
    bones = rig.bones;
    // This transform exists but lies outside the hierarchy of the root, which Build must not
    // accept either.
    bones[static_cast<size_t>(HumanBodyBones::Jaw)] = stray->GetTransform();
    EXPECT_THROW(Avatar::Build(*rig.root->GetTransform(), bones), std::invalid_argument);
}

// The pose is model independent: the same normalised rotation turns the arm
// of a model with turned rest frames the same way in the world.
TEST(Humanoid, PoseWritesTheSameWorldMotionWhateverTheRestFrames) {
    engine::testing::HeadlessApp app;
    glm::quat twist = glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, -2, 0.5f)));
    // The second pass turns each bone's rest frame by 70 degrees about a slanted axis. The joints
    // stay in place, so every expectation below holds for both passes.
    for (glm::quat rest : {glm::quat(1, 0, 0, 0), twist}) {
        auto rig = MakeRig("R", 1.0f, rest);
        HumanPoseHandler h(*rig.animator->GetAvatar(), rig.root->GetTransform());
        HumanPose pose;
        h.GetHumanPose(pose);
        // At rest the normalised rotation is identity, even where the bone's own rotation is the
        // twist.
        EXPECT_LT(animtest::Degrees(pose.Bone(HumanBodyBones::LeftUpperArm), glm::quat(1, 0, 0, 0)), 0.01f);
        EXPECT_NEAR(pose.bodyPosition.y, 1.0f, 1e-5f);
        // Arm straight down: the left arm points to -x at rest.
        pose.Bone(HumanBodyBones::LeftUpperArm) = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        pose.bodyPosition = glm::vec3(0, 0.5f, 0);
        // Turning by 90 degrees about +z takes -x to -y, so the arm that pointed sideways now
        // hangs down.
        h.SetHumanPose(pose);
        glm::vec3 shoulder = rig.Bone(HumanBodyBones::LeftUpperArm)->Position();
        glm::vec3 hand = rig.Bone(HumanBodyBones::LeftHand)->Position();
        EXPECT_NEAR(hand.x, shoulder.x, 1e-4f);
        // The shoulder is at x -0.2 and the hand at -0.7, so the straight arm is 0.5 m long and
        // all of it is now vertical.
        EXPECT_NEAR(shoulder.y - hand.y, 0.5f, 1e-4f);
        EXPECT_NEAR(rig.Bone(HumanBodyBones::Hips)->Position().y, 0.5f, 1e-5f);
        HumanPose back;
        h.GetHumanPose(back);
        EXPECT_LT(animtest::Degrees(back.Bone(HumanBodyBones::LeftUpperArm),
                                    pose.Bone(HumanBodyBones::LeftUpperArm)),
                  0.01f);
        DestroyImmediate(rig.root);
    }
}

}  // namespace

#include "engine/anim/HumanMuscles.h"

namespace {

// The indices sit at the borders between groups: 20 and 21 from jaw to left leg, 36 and 37 from
// right leg to left shoulder, 54 and 55 from right hand to left thumb. Index 95 is one past the
// last muscle and gives an empty name.
TEST(HumanMuscles, NinetyFiveInTheirOrder) {
    EXPECT_EQ(HumanMuscles::Name(0), "Spine Front-Back");
    EXPECT_EQ(HumanMuscles::Bone(20), HumanBodyBones::Jaw);
    EXPECT_EQ(HumanMuscles::Bone(21), HumanBodyBones::LeftUpperLeg);
    EXPECT_EQ(HumanMuscles::Bone(36), HumanBodyBones::RightToes);
    EXPECT_EQ(HumanMuscles::Bone(37), HumanBodyBones::LeftShoulder);
    EXPECT_EQ(HumanMuscles::Bone(54), HumanBodyBones::RightHand);
    EXPECT_EQ(HumanMuscles::Bone(55), HumanBodyBones::LeftThumbProximal);
    EXPECT_EQ(HumanMuscles::Name(60), "Left Index Spread");
    EXPECT_EQ(HumanMuscles::Bone(94), HumanBodyBones::RightLittleDistal);
    EXPECT_EQ(HumanMuscles::Name(95), "");
}

// Muscles round-trip, and copying one range of them moves only its bones.
TEST(HumanMuscles, RoundTripAndRegionCopies) {
    HumanMuscleArray a{}, b{};
    for (int i = 0; i < kHumanMuscleCount; ++i) {
        // The values differ from muscle to muscle, so two muscles exchanged on the way would show
        // in the comparison.
        a[static_cast<size_t>(i)] = 0.3f * std::sin(1.7f * static_cast<float>(i) + 0.4f);
        b[static_cast<size_t>(i)] = -0.2f * std::cos(0.9f * static_cast<float>(i));
    }
    HumanPose pa, pb;
    HumanMuscles::ToPose(a, pa);
    HumanMuscles::ToPose(b, pb);
    HumanMuscleArray back{};
    HumanMuscles::FromPose(pa, back);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_NEAR(back[static_cast<size_t>(i)], a[static_cast<size_t>(i)], 1e-4f) << i;
    // These are the 40 finger muscles of both hands; the arm muscles end at 54 and keep the values
    // of b.
    for (int i = 55; i <= 94; ++i) b[static_cast<size_t>(i)] = a[static_cast<size_t>(i)];  // hands only
    HumanPose mixed;
    HumanMuscles::ToPose(b, mixed);
    EXPECT_LT(animtest::Degrees(mixed.Bone(HumanBodyBones::LeftIndexProximal),
                                pa.Bone(HumanBodyBones::LeftIndexProximal)),
              0.1f);
    // The upper arm must still match the pose of b, which shows that the finger values did not
    // leak into other bones.
    EXPECT_LT(
        animtest::Degrees(mixed.Bone(HumanBodyBones::LeftUpperArm), pb.Bone(HumanBodyBones::LeftUpperArm)),
        0.1f);
}

}  // namespace
