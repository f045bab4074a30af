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
    EXPECT_EQ(HumanBones::FromName("leftThumbMetacarpal"), HumanBodyBones::LeftThumbProximal);
    EXPECT_EQ(HumanBones::FromVrm0Name("leftThumbProximal"), HumanBodyBones::LeftThumbProximal);
    EXPECT_EQ(HumanBones::FromVrm0Name("leftThumbIntermediate"), HumanBodyBones::LeftThumbIntermediate);
    EXPECT_EQ(HumanBones::Mirror(HumanBodyBones::LeftHand), HumanBodyBones::RightHand);
    EXPECT_EQ(HumanBones::Index(HumanBodyBones::UpperChest), 54);
    EXPECT_EQ(HumanBones::Index(HumanBodyBones::LeftToes), 19);
}

TEST(Humanoid, AvatarRefusesAMissingRequiredBone) {
    engine::testing::HeadlessApp app;
    auto rig = MakeRig("A");
    auto bones = rig.bones;
    bones[static_cast<size_t>(HumanBodyBones::LeftFoot)] = nullptr;
    EXPECT_THROW(Avatar::Build(*rig.root->GetTransform(), bones), std::invalid_argument);
    GameObject* stray = GameObject::Create("Stray");
    bones = rig.bones;
    bones[static_cast<size_t>(HumanBodyBones::Jaw)] = stray->GetTransform();
    EXPECT_THROW(Avatar::Build(*rig.root->GetTransform(), bones), std::invalid_argument);
}

// The pose is model independent: the same normalised rotation turns the arm
// of a model with turned rest frames the same way in the world.
TEST(Humanoid, PoseWritesTheSameWorldMotionWhateverTheRestFrames) {
    engine::testing::HeadlessApp app;
    glm::quat twist = glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, -2, 0.5f)));
    for (glm::quat rest : {glm::quat(1, 0, 0, 0), twist}) {
        auto rig = MakeRig("R", 1.0f, rest);
        HumanPoseHandler h(*rig.animator->GetAvatar(), rig.root->GetTransform());
        HumanPose pose;
        h.GetHumanPose(pose);
        EXPECT_LT(animtest::Degrees(pose.Bone(HumanBodyBones::LeftUpperArm), glm::quat(1, 0, 0, 0)), 0.01f);
        EXPECT_NEAR(pose.bodyPosition.y, 1.0f, 1e-5f);
        // Arm straight down: the left arm points to -x at rest.
        pose.Bone(HumanBodyBones::LeftUpperArm) = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        pose.bodyPosition = glm::vec3(0, 0.5f, 0);
        h.SetHumanPose(pose);
        glm::vec3 shoulder = rig.Bone(HumanBodyBones::LeftUpperArm)->Position();
        glm::vec3 hand = rig.Bone(HumanBodyBones::LeftHand)->Position();
        EXPECT_NEAR(hand.x, shoulder.x, 1e-4f);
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
