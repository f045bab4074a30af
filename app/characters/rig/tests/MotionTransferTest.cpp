/*
 * Checks how one sample model, the character, copies the pose of another, the tracked skeleton.
 * The tests pose the skeleton, step frames and compare the two bodies' muscles by region, along
 * with the body position and rotation. Frame length matters, because it sets how much of the way a
 * step covers: the base fixture runs at 1/30 s, where the copy is complete, and the derived one at
 * 1/60 s, where it is partial. The last test drives the transfer through SetMotionTransfer while
 * the skeleton comes, goes and returns.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/characters/rig/MotionTransfer.h"
#include "app/characters/rig/SetMotionTransfer.h"
#include "engine/anim/AnimResources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;
using Pose = MotionTransfer::Pose;

namespace {

// An inclusive range of muscle indices: the helpers below loop up to and including max.
struct Region {
    int min, max;
};
// The ranges adjoin without gaps or overlap, so checking all four covers indices 0 to 94.
const Region kUpper{0, 20}, kLegs{21, 36}, kArms{37, 54}, kFingers{55, 94};

class MotionTransferTest : public ::testing::Test {
protected:
    // The order counts: the app comes first, then the loaders and the content root, and only then
    // the two bodies, whose loading relies on both.
    explicit MotionTransferTest(double frame = 1.0 / 30.0) : app(frame) {
        engine::RegisterAnimResourceLoaders();
        engine::RegisterVrmResourceLoaders();
        engine::Resources::AddRoot(MIROVA_SAMPLE_CONTENT_DIR);
        skeleton = Body("Characters/vrm_0005_01.vrm");
        character = Body("Characters/vrm_0043_01.vrm");
    }
    engine::Animator* Body(const std::string& path) {
        auto* model = engine::Resources::Load<engine::VrmModelAsset>(path);
        // The ASSERT macros only work in functions that return void, so missing content throws
        // here instead.
        if (!model) throw std::runtime_error("build the samplecontent target");
        return engine::VrmImporter::Build(model->data)->GetComponent<engine::Animator>();
    }
    // By default the transfer starts by itself once frames are stepped. With playOnAwake false it
    // waits until Init is called.
    MotionTransfer* Transfer(bool playOnAwake = true) {
        auto* t = engine::GameObject::Create("Transfer")->AddComponent<MotionTransfer>();
        t->SetMotionAnimator(skeleton);
        t->SetSetAnimator(character);
        if (!playOnAwake) {
            // The flag is set by running VisitFields in read mode over a JSON object that holds
            // this one key.
            nlohmann::json fields = {{"m_PlayOnAwake", false}};
            engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, fields, nullptr, "test");
            t->VisitFields(v);
        }
        return t;
    }
    // Every muscle a little turned, so each region has something to copy.
    void PoseSkeleton(float base) {
        engine::HumanPose hp;
        // Starting from the current pose means the body offset below is added again on each call,
        // while the muscles and the body rotation are set outright.
        skeleton->GetPoseHandler()->GetHumanPose(hp);
        engine::HumanMuscleArray m;
        // Neighbouring muscles differ by 0.002, more than the 0.001 that Follows allows, so a
        // value copied to the wrong index shows up. With a base of 0.15, muscle 50 gets 0.25.
        for (int i = 0; i < engine::kHumanMuscleCount; ++i) m[static_cast<size_t>(i)] = base + 0.002f * i;
        engine::HumanMuscles::ToPose(m, hp);
        hp.bodyPosition += glm::vec3(0.1f, -0.05f, 0.2f);
        hp.bodyRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
        skeleton->GetPoseHandler()->SetHumanPose(hp);
    }
    Pose Read(engine::Animator* a) {
        Pose p;
        // EXPECT and not ASSERT, because the function returns a value; after a failure the caller
        // gets whatever the pose then holds.
        EXPECT_TRUE(MotionTransfer::ReadPose(*a, p));
        return p;
    }
    // The share is measured from zero, so a share below 1 only fits a target whose muscles were at
    // zero before the step. A source value of 0.3 with a share of 35/60 expects 0.175.
    static bool Follows(const Pose& target, const Pose& source, Region r, float share = 1) {
        for (int i = r.min; i <= r.max; ++i) {
            auto k = static_cast<size_t>(i);
            if (std::fabs(target.muscles[k] - source.muscles[k] * share) > 1e-3f) return false;
        }
        return true;
    }
    static bool AtRest(const Pose& p, Region r) {
        for (int i = r.min; i <= r.max; ++i)
            if (std::fabs(p.muscles[static_cast<size_t>(i)]) > 1e-4f) return false;
        return true;
    }

    engine::testing::HeadlessApp app;
    engine::Animator* skeleton = nullptr;
    engine::Animator* character = nullptr;
};

// A tracked body playing a pose: at 1/30 s a frame the smoothing reaches 1 and
// the character copies every region and the root each frame.
TEST_F(MotionTransferTest, AtLongFramesTheCharacterCopiesThePose) {
    auto* clip = engine::Resources::Load<engine::AnimationClip>("Poses/pose_20003.vrma");
    ASSERT_NE(clip, nullptr);
    engine::PlayableGraph graph;
    graph.CreateOutput("pose", skeleton).source = graph.Create<engine::AnimationClipPlayable>(clip);
    graph.Play();
    auto* t = Transfer();
    app.StepFrames(3);
    ASSERT_TRUE(t->IsActive());
    Pose source = Read(skeleton), target = Read(character);
    for (Region r : {kUpper, kLegs, kArms, kFingers}) EXPECT_TRUE(Follows(target, source, r)) << r.min;
    // Guards the comparison above: if the clip left the arms at zero, an idle transfer would pass
    // for them too.
    EXPECT_FALSE(AtRest(source, kArms)) << "the pose turns the arms";
    EXPECT_LT(glm::length(target.bodyPosition - source.bodyPosition), 1e-4f);
    EXPECT_LT(engine::AngleBetween(target.bodyRotation, source.bodyRotation), 0.05f);
}

// Each switch carries its own regions: the arms go with the upper body, not
// with the hands.
TEST_F(MotionTransferTest, EachSwitchCarriesOnlyItsRegions) {
    struct Case {
        bool root, hands, upper, lower;
        // In each case the two lists together name all four regions, so a region that moves
        // without its switch is noticed.
        std::vector<Region> following, resting;
    };
    const std::vector<Case> cases = {
        {false, true, false, false, {kFingers}, {kUpper, kArms, kLegs}},
        {false, false, true, false, {kUpper, kArms}, {kFingers, kLegs}},
        {false, false, false, true, {kLegs}, {kUpper, kArms, kFingers}},
        {true, false, false, false, {}, {kUpper, kArms, kFingers, kLegs}},
    };
    PoseSkeleton(0.15f);
    for (const auto& c : cases) {
        engine::HumanPose rest;  // the character back to its rest pose, the hips where they are
        rest.bodyPosition = Read(character).bodyPosition;
        character->GetPoseHandler()->SetHumanPose(rest);
        const Pose before = Read(character);
        auto* t = Transfer();
        // The switches are set before the first frame is stepped, so no step runs with the default
        // ones.
        t->SetTransferRootPose(c.root);
        t->SetTransferHandPose(c.hands);
        t->SetTransferUpperBody(c.upper);
        t->SetTransferLowerBody(c.lower);
        app.StepFrames(2);
        Pose source = Read(skeleton), target = Read(character);
        for (Region r : c.following) EXPECT_TRUE(Follows(target, source, r)) << r.min << " should follow";
        for (Region r : c.resting) EXPECT_TRUE(AtRest(target, r)) << r.min << " should stay";
        if (c.root) {
            EXPECT_LT(glm::length(target.bodyPosition - source.bodyPosition), 1e-4f);
        } else {
            // Without the root switch the body must stay where it was after the reset, even though
            // the skeleton's body has been shifted.
            EXPECT_LT(glm::length(target.bodyPosition - before.bodyPosition), 1e-4f);
        }
        // Removed at once, or this transfer would go on driving the same character with its own
        // switches during the next case.
        engine::DestroyImmediate(t->GetGameObject());
    }
}

// The same two bodies at half the frame length, where one step no longer covers the whole way.
class MotionTransferAt60 : public MotionTransferTest {
protected:
    MotionTransferAt60() : MotionTransferTest(1.0 / 60.0) {}
};

// At 1/60 s a frame the character moves 35/60 of the way in one frame.
TEST_F(MotionTransferAt60, ShortFramesMoveAShareOfTheWay) {
    PoseSkeleton(0.2f);
    auto* t = Transfer();
    app.StepFrames(1);  // the transfer starts
    ASSERT_TRUE(t->IsActive());
    // The first step ran in the same frame as the start; undo it to measure one step from rest.
    character->GetPoseHandler()->SetHumanPose(engine::HumanPose());
    // The muscles start from zero, but the body position need not, so the root's share is measured
    // from this reading.
    const Pose before = Read(character);
    app.StepFrames(1);
    Pose source = Read(skeleton), target = Read(character);
    // This equals 35 times the frame length, about 0.583. At 1/30 s the same product is 35/30,
    // more than 1, which is why the longer frames copy in full.
    const float share = 35.0f / 60.0f;
    for (Region r : {kUpper, kLegs, kArms, kFingers}) EXPECT_TRUE(Follows(target, source, r, share)) << r.min;
    glm::vec3 expected = before.bodyPosition + (source.bodyPosition - before.bodyPosition) * share;
    EXPECT_LT(glm::length(target.bodyPosition - expected), 1e-4f);
}

// The unsmoothed step copies the root at once; the muscles still move their share.
TEST_F(MotionTransferAt60, TheUnsmoothedStepCopiesTheRoot) {
    PoseSkeleton(0.2f);
    auto* t = Transfer();
    app.StepFrames(1);
    ASSERT_TRUE(t->IsActive());
    character->GetPoseHandler()->SetHumanPose(engine::HumanPose());
    // Called directly, with no frame stepped in between, so that the smoothed step does not run as
    // well.
    t->UpdateMotion();
    Pose source = Read(skeleton), target = Read(character);
    EXPECT_LT(glm::length(target.bodyPosition - source.bodyPosition), 1e-4f);
    EXPECT_LT(engine::AngleBetween(target.bodyRotation, source.bodyRotation), 0.05f);
    EXPECT_TRUE(Follows(target, source, kArms, 35.0f / 60.0f));
}

TEST_F(MotionTransferTest, WithoutAnimatorsNothingStarts) {
    auto* t = engine::GameObject::Create("Alone")->AddComponent<MotionTransfer>();
    app.StepFrames(2);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(MotionTransferTest, TogglePausePutsTheMusclesToZero) {
    PoseSkeleton(0.2f);
    auto* t = Transfer();
    app.StepFrames(2);
    ASSERT_FALSE(AtRest(Read(character), kArms));
    t->TogglePause();
    EXPECT_TRUE(t->IsPaused());
    // No frame is stepped before this check: the call itself writes the zeros.
    for (Region r : {kUpper, kLegs, kArms, kFingers}) EXPECT_TRUE(AtRest(Read(character), r)) << r.min;
    app.StepFrames(2);
    EXPECT_TRUE(AtRest(Read(character), kArms)) << "paused: nothing is copied";
    t->TogglePause();
    EXPECT_FALSE(t->IsPaused());
    app.StepFrames(1);
    EXPECT_TRUE(Follows(Read(character), Read(skeleton), kArms));
}

// The skeleton's arrival connects the transfer and turns the character to face
// it; its removal pauses both; a new skeleton resumes them.
TEST_F(MotionTransferTest, TheTrackedSkeletonComesAndGoes) {
    // With automatic start off, only the link's connection can start the transfer. The two
    // animators set by the helper are cleared again so that they have to come from the link.
    auto* t = Transfer(false);
    t->SetMotionAnimator(nullptr);
    t->SetSetAnimator(nullptr);
    auto* link = engine::GameObject::Create("Link")->AddComponent<SetMotionTransfer>();
    link->motionTransfer = t;
    PoseSkeleton(0.1f);
    app.StepFrames(1);
    EXPECT_FALSE(t->IsActive());
    link->OnLoadedCharacter(character);
    EXPECT_FALSE(link->IsInit()) << "no skeleton yet";
    skeleton->GetTransform()->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    link->OnAddSkeleton(skeleton);
    EXPECT_TRUE(link->IsInit());
    // Active before any frame is stepped, because the connection calls Init inside the event.
    EXPECT_TRUE(t->IsActive());
    app.StepFrames(1);
    // The skeleton's 30 degrees plus half a turn make 210.
    EXPECT_LT(engine::AngleBetween(character->GetTransform()->Rotation(),
                                   glm::angleAxis(glm::radians(210.0f), glm::vec3(0, 1, 0))),
              0.05f);
    EXPECT_TRUE(Follows(Read(character), Read(skeleton), kArms));

    link->OnRemoveSkeleton(nullptr);
    EXPECT_FALSE(link->IsInit());
    EXPECT_TRUE(t->IsPaused());
    EXPECT_EQ(t->MotionAnimator(), nullptr);
    // Taken after the removal, as the pose the character has to hold. The skeleton is then turned
    // and posed afresh, so that any copying or facing still at work would show.
    const Pose held = Read(character);
    skeleton->GetTransform()->SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
    PoseSkeleton(0.3f);
    app.StepFrames(2);
    EXPECT_LT(engine::AngleBetween(character->GetTransform()->Rotation(),
                                   glm::angleAxis(glm::radians(210.0f), glm::vec3(0, 1, 0))),
              0.05f)
        << "no facing while the skeleton is gone";
    EXPECT_TRUE(Follows(Read(character), held, kArms)) << "no copying either";

    // The link still knows the character, so the skeleton's event alone reconnects both. The
    // skeleton now stands at 60 degrees, which makes the expected facing 240.
    link->OnAddSkeleton(skeleton);
    app.StepFrames(1);
    EXPECT_FALSE(t->IsPaused());
    EXPECT_LT(engine::AngleBetween(character->GetTransform()->Rotation(),
                                   glm::angleAxis(glm::radians(240.0f), glm::vec3(0, 1, 0))),
              0.05f);
    EXPECT_TRUE(Follows(Read(character), Read(skeleton), kArms));
}

}  // namespace
