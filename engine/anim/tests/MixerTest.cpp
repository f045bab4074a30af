/*
 * Plays clips through a PlayableGraph onto an Animator and reads the result back as a pose or from
 * the transforms. Each test creates players, sometimes joins them in a mixer, makes one of these
 * the source of an output and steps frames of 0.05 s; the graph acts on the model only after Play.
 * Clips are handed over as raw pointers, so each test holds them while its graph runs.
 */
#include <gtest/gtest.h>

#include "TestRig.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using animtest::BoneClip;
using animtest::Degrees;
using animtest::MakeRig;

namespace {

const glm::quat kIdentity(1, 0, 0, 0);
const glm::quat kBent = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));

// Rises quickly and then levels off: 0.5 gives 1 - 0.125 = 0.875. The caller keeps u within 0 to
// 1.
float CubicEaseOut(float u) {
    return 1 - (1 - u) * (1 - u) * (1 - u);
}

class Mixer : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app{0.05};
};

TEST_F(Mixer, CrossFadeHasTheWeightsItsTimeGives) {
    auto rig = MakeRig("M");
    auto a = BoneClip(HumanBodyBones::Spine, kIdentity, kIdentity);
    auto b = BoneClip(HumanBodyBones::Spine, kBent, kBent);
    PlayableGraph graph;
    auto* mixer = graph.Create<AnimationMixerPlayable>(2, true);
    auto* pa = graph.Create<AnimationClipPlayable>(a.get());
    auto* pb = graph.Create<AnimationClipPlayable>(b.get());
    mixer->ConnectInput(0, pa, 1.0f);
    mixer->ConnectInput(1, pb, 0.0f);
    graph.CreateOutput("output", rig.animator).source = mixer;
    graph.Play();
    const float T = 0.4f;
    // The weights are set before the step, so the frame uses them. Frame 1 has u = 0, frame 2 has
    // 0.05 / 0.4 = 0.125 and w of about 0.33, and from frame 9 on u stays at 1.
    for (int frame = 1; frame <= 10; ++frame) {
        float u = std::min(1.0f, static_cast<float>(frame - 1) * 0.05f / T);
        float w = CubicEaseOut(u);
        mixer->SetInputWeight(0, 1 - w);
        mixer->SetInputWeight(1, w);
        app.StepFrames(1);
        // The blend of identity and a 90 degree bend by w: nlerp's angle.
        glm::quat expected = glm::normalize(glm::quat(1 - w + w * kBent.w, w * kBent.x, 0, 0));
        HumanPose pose;
        rig.animator->GetPoseHandler()->GetHumanPose(pose);
        EXPECT_LT(Degrees(pose.Bone(HumanBodyBones::Spine), expected), 0.05f)
            << "frame " << frame << " w " << w;
    }
    // Each player keeps its own time.
    EXPECT_NEAR(pa->GetTime(), 0.5, 1e-6);
    // Ten frames gave 0.5 s, although this input had weight 0 at the end: weight does not hold
    // back a player's time. Pausing one player leaves the other running, which gains 4 * 0.05 =
    // 0.2 s.
    pa->Pause();
    app.StepFrames(4);
    EXPECT_NEAR(pa->GetTime(), 0.5, 1e-6);
    EXPECT_NEAR(pb->GetTime(), 0.7, 1e-6);
    DestroyImmediate(rig.root);
}

TEST_F(Mixer, ClampedAndLoopingPlayersAndTheirEndEvents) {
    auto clip = BoneClip(HumanBodyBones::Spine, kIdentity, kBent, 1.0f);
    PlayableGraph graph;
    auto* once = graph.Create<AnimationClipPlayable>(clip.get());
    auto* loop = graph.Create<AnimationClipPlayable>(clip.get());
    loop->SetLooping(true);
    int onceEnds = 0, loopEnds = 0;
    once->SetOnEnd([&] { ++onceEnds; });
    loop->SetOnEnd([&] { ++loopEnds; });
    auto rig = MakeRig("L");
    auto* mixer = graph.Create<AnimationMixerPlayable>(2, true);
    mixer->ConnectInput(0, once, 1.0f);
    // With weight 0 the looping player does not touch the pose but still has to report its ends.
    mixer->ConnectInput(1, loop, 0.0f);
    graph.CreateOutput("output", rig.animator).source = mixer;
    graph.Play();
    app.StepFrames(50);  // 2.5 s
    // In 2.5 s the 1 s clip ends once for the clamped player, while the looping one passes its end
    // at 1 s and 2 s.
    EXPECT_EQ(onceEnds, 1);
    EXPECT_EQ(loopEnds, 2);
    EXPECT_TRUE(once->IsDone());
    // ClipTime turns a player's time into a time within the clip: the end, 1.0, when clamped, and
    // 0.5 into the third round when looping.
    EXPECT_FLOAT_EQ(once->ClipTime(once->GetTime()), 1.0f);
    EXPECT_NEAR(loop->ClipTime(loop->GetTime()), 0.5f, 1e-4f);
    // Clamped at the end: the spine holds the last key.
    HumanPose pose;
    rig.animator->GetPoseHandler()->GetHumanPose(pose);
    EXPECT_LT(Degrees(pose.Bone(HumanBodyBones::Spine), kBent), 0.05f);
    // A destroyed player reads as gone and its input as empty.
    graph.DestroyPlayable(loop);
    EXPECT_FALSE(graph.IsValid(loop));
    EXPECT_EQ(mixer->GetInput(1), nullptr);
    // The mixer must get through a frame with an empty input.
    app.StepFrames(1);
    DestroyImmediate(rig.root);
}

TEST_F(Mixer, RootMotionMovesTheRootInsteadOfTheHips) {
    for (bool rootMotion : {false, true}) {
        auto rig = MakeRig("R", 1.5f);  // hips 1.5 m high: travel scales with the body
        rig.animator->applyRootMotion = rootMotion;
        auto clip = BoneClip(HumanBodyBones::Spine, kIdentity, kIdentity, 1.0f, glm::vec3(0, 0, 1));
        clip->wrapMode = ClipWrapMode::Loop;
        PlayableGraph graph;
        auto* p = graph.Create<AnimationClipPlayable>(clip.get());
        graph.CreateOutput("output", rig.animator).source = p;
        graph.Play();
        app.StepFrames(50);  // 2.5 s: two and a half loops
        float rootZ = rig.root->GetTransform()->Position().z;
        float hipsZ = rig.Bone(HumanBodyBones::Hips)->Position().z;
        if (rootMotion) {
            // Each loop travels one hips height, here 1.5 m, and the root adds the loops up: 2.5 *
            // 1.5 = 3.75 m. The hips stay above the root, so the travel is not applied twice.
            EXPECT_NEAR(rootZ, 2.5f * 1.5f, 1e-3f);
            EXPECT_NEAR(hipsZ - rootZ, 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(rootZ, 0.0f, 1e-6f);
            // Without root motion the hips carry the travel and start again with each loop, so
            // only half a loop, 0.75 m, is left.
            EXPECT_NEAR(hipsZ, 0.5f * 1.5f, 1e-3f);  // within the third loop
        }
        DestroyImmediate(rig.root);
    }
}

TEST_F(Mixer, StoppedGraphsLeaveTheModelAlone) {
    auto rig = MakeRig("S");
    auto clip = BoneClip(HumanBodyBones::Spine, kBent, kBent);
    PlayableGraph graph;
    auto* p = graph.Create<AnimationClipPlayable>(clip.get());
    graph.CreateOutput("output", rig.animator).source = p;
    // Play has not been called yet, so these frames must not write to the bones.
    app.StepFrames(2);
    EXPECT_LT(Degrees(rig.Bone(HumanBodyBones::Spine)->LocalRotation(), kIdentity), 0.01f);
    graph.Play();
    app.StepFrames(1);
    // Both keys of the clip are the 90 degree bend, so the first played frame already shows it in
    // full.
    EXPECT_GT(Degrees(rig.Bone(HumanBodyBones::Spine)->LocalRotation(), kIdentity), 89.0f);
    DestroyImmediate(rig.root);
}

}  // namespace
