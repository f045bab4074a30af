/*
 * Checks how MotionController blends clips over an idle, one fixed step at a time. Input 0 carries
 * the idle and inputs 1 and 2 take turns holding requested clips. A request made from the idle
 * fades in; one made while another clip shows first fades that clip back to the idle, then fades
 * in the new one. Weights, modes and statuses change as the app steps, so the tests count steps
 * exactly and compare each weight with a cubic curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/CharacterAssets.h"
#include "app/characters/MotionController.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;
using Mode = MotionController::BlendMode;
namespace fs = std::filesystem;

namespace {

// Length of one fade in seconds. At kDt per step that is exactly 24 steps, a number the loops
// below rely on.
constexpr float kT = 0.375f;
constexpr float kDt = 1.0f / 64.0f;  // exact in binary, so timers add up without drift

// A real sample model with the controller on its own object, driven by the
// step clock; clips are the generated sample clips.
class MotionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The app comes first because the loading and object creation below run inside it.
        app = std::make_unique<engine::testing::HeadlessApp>(kDt);
        engine::RegisterVrmResourceLoaders();
        engine::Resources::AddRoot(MIROVA_SAMPLE_CONTENT_DIR);
        // The displayed character lives in a shared instance and decides which idle is chosen, so
        // it is cleared before and after each test; otherwise the male case could leak into the
        // next one.
        CommonDataProvider::ResetInstanceForTests();
        model = engine::VrmImporter::LoadFile(fs::path(MIROVA_SAMPLE_CONTENT_DIR) / "Characters" / "vrm_0002_01.vrm");
        holder = engine::GameObject::Create("CharacterVrm");
        idle = Clip("Animations/Idle");
        maleIdle = Clip("Animations/IdleMale");
        poseA = Clip("Poses/pose_20001");
        poseB = Clip("Poses/pose_20002");
        motion = Clip("Motions/motion_30001");
        ASSERT_TRUE(idle && maleIdle && poseA && poseB && motion);
    }
    void TearDown() override {
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
    }

    static engine::AnimationClip* Clip(const std::string& path) {
        return engine::Resources::Load<engine::AnimationClip>(path);
    }

    // The clips go in before the animator, because SetAnimator puts the idle on input 0 straight
    // away. Tests that depend on the displayed character must therefore set it before calling
    // this.
    MotionController* MakeController() {
        auto* mc = holder->AddComponent<MotionController>();
        SetClips(mc);
        mc->SetAnimator(model->GetComponent<engine::Animator>());
        return mc;
    }
    // What the character template gives the controller.
    void SetClips(MotionController* mc) {
        nlohmann::json node = nlohmann::json::object();
        Resolver r;
        engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, node, &r, "test");
        node["m_Idle"] = {{"resource", "Animations/Idle"}};
        node["m_MaleIdle"] = {{"resource", "Animations/IdleMale"}};
        mc->VisitFields(v);
    }
    // Answers resource paths only, by loading them as animation clips. References to other objects
    // resolve to null, which is enough here because both fields read are written as resources.
    struct Resolver : engine::RefResolver {
        engine::Object* Resolve(const nlohmann::json&, const std::type_info&,
                                engine::Object* (*)(engine::GameObject*, const nlohmann::json&)) override {
            return nullptr;
        }
        nlohmann::json Encode(engine::Object*) override { return nullptr; }
        engine::Object* LoadResource(std::string_view path, const std::type_info&) override {
            return engine::Resources::Load<engine::AnimationClip>(path);
        }
    };

    // The two curves mirror each other: 1 - EaseOut(u) equals EaseIn(1 - u). That lets a fade be
    // turned round midway without a jump, by starting the other curve at the mirrored time.
    static float EaseIn(float u) { return u * u * u; }
    static float EaseOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }

    // The only member the fixture owns. The pointers below are never deleted here and are not to
    // be used once the app is reset.
    std::unique_ptr<engine::testing::HeadlessApp> app;
    engine::GameObject* model = nullptr;
    engine::GameObject* holder = nullptr;
    engine::AnimationClip *idle = nullptr, *maleIdle = nullptr, *poseA = nullptr, *poseB = nullptr,
                          *motion = nullptr;
};

}  // namespace

TEST_F(MotionControllerTest, SetAnimatorHoldsIdleOnInputZero) {
    auto* mc = MakeController();
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::READY);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(2), 0.0f);
    EXPECT_EQ(mc->GetIdlePlayable()->GetClip(), idle);
    EXPECT_TRUE(mc->GetIdlePlayable()->GetApplyFootIK());
    EXPECT_TRUE(mc->GetGraph()->IsPlaying());
    ASSERT_EQ(mc->GetGraph()->Outputs().size(), 1u);
    EXPECT_EQ(mc->GetGraph()->Outputs()[0].name, "output");
    EXPECT_EQ(mc->GetGraph()->Outputs()[0].target.Get(), model->GetComponent<engine::Animator>());
    // The status stays READY until the controller has had a step, even though the idle is already
    // at full weight.
    app->StepFrames(1);
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::IDLE);
}

TEST_F(MotionControllerTest, PoseFadesInWithCubicEaseOutAndIsHeld) {
    auto* mc = MakeController();
    app->StepFrames(1);
    mc->PlayAnimationForPose(poseA);
    EXPECT_EQ(mc->GetMode(), Mode::TargetTransition);
    // Each frame's weight is the ease at the timer before that frame's step.
    for (int frame = 0; frame < 24; ++frame) {
        app->StepFrames(1);
        // Frame 0 gives u = 0 and an idle weight of 1; frame 12 gives u = 0.5 and a weight of 0.5
        // cubed, 0.125.
        const float u = std::min(frame * kDt / kT, 1.0f);
        ASSERT_NEAR(mc->GetInputWeight(0), 1 - EaseOut(u), 1e-5f) << frame;
        ASSERT_EQ(mc->GetStatus(), EMotionControllerStatus::PLAY);
    }
    // After 24 steps the timer stands at 0.375 s, but the last weight written was for 23/24. The
    // extra steps write the full weight and end the blend.
    app->StepFrames(2);
    EXPECT_EQ(mc->GetMode(), Mode::BlendEnd);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), 0.0f);
    EXPECT_EQ(mc->GetSlotPlayable(2)->GetClip(), poseA);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(2), 1.0f);
    // Nearly two seconds more, to show that a pose, unlike a motion, does not return to the idle
    // by itself.
    app->StepFrames(120);
    // Held, and still not idle.
    EXPECT_EQ(mc->GetMode(), Mode::BlendEnd);
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::PLAY);
}

TEST_F(MotionControllerTest, SecondPoseFadesTheFirstBackToIdleThenFadesIn) {
    auto* mc = MakeController();
    mc->PlayAnimationForPose(poseA);
    // More than the 24 steps of a fade in, so the first pose is fully shown and the fade back
    // starts from an idle weight of 0.
    app->StepFrames(40);
    ASSERT_EQ(mc->GetMode(), Mode::BlendEnd);
    // Taken with one pose loaded and compared at the end, to show that switching to a second
    // leaves no extra playable behind.
    const int before = mc->GetPlayableCount();
    mc->PlayAnimationForPose(poseB);
    EXPECT_EQ(mc->GetMode(), Mode::ResetTransition);
    // The visible pose is now the current slot and fades back with u^3 on idle.
    auto* first = mc->GetSlotPlayable(2);
    EXPECT_EQ(first->GetClip(), poseA);
    EXPECT_EQ(mc->GetSlotPlayable(1)->GetClip(), poseB);
    int frames = 0;
    for (; frames < 24; ++frames) {
        app->StepFrames(1);
        // Halfway, at frame 12, the idle is at 0.125 and the old pose at 0.875. The two always add
        // up to 1, so the model is never under-weighted.
        ASSERT_NEAR(mc->GetInputWeight(0), EaseIn(frames * kDt / kT), 1e-5f) << frames;
        ASSERT_NEAR(mc->GetInputWeight(2), 1 - EaseIn(frames * kDt / kT), 1e-5f) << frames;
    }
    // The 25th step finds the timer at its end and hands over to the fade in; no request is needed
    // for that.
    app->StepFrames(1);
    EXPECT_EQ(mc->GetMode(), Mode::TargetTransition);
    ASSERT_TRUE(app->RunUntil([&] { return mc->GetMode() == Mode::BlendEnd; }, 60));
    EXPECT_FLOAT_EQ(mc->GetInputWeight(1), 1.0f);
    // 0.75 s in all (two fades of 24 frames plus the frame that ends each).
    EXPECT_EQ(mc->GetPlayableCount(), before);
}

TEST_F(MotionControllerTest, NewClipDuringAFadeInFadesBackFromWhereItGot) {
    auto* mc = MakeController();
    mc->PlayAnimationForPose(poseA);
    app->StepFrames(8);  // timer = 8/64 = 0.125 s into the fade in
    const float faded = 8 * kDt;
    mc->PlayAnimationForPose(poseB);
    EXPECT_EQ(mc->GetMode(), Mode::ResetTransition);
    app->StepFrames(1);
    // The idle weight continues without a jump: (1 - 0.125/0.375)^3.
    const float expected = EaseIn((kT - faded) / kT);
    EXPECT_NEAR(mc->GetInputWeight(0), expected, 1e-5f);
    EXPECT_NEAR(expected, std::pow(1 - faded / kT, 3.0f), 1e-5f);
    // The half-faded pose is the one fading back; the new one waits on the other input.
    EXPECT_EQ(mc->GetSlotPlayable(2)->GetClip(), poseA);
    EXPECT_EQ(mc->GetSlotPlayable(1)->GetClip(), poseB);
}

TEST_F(MotionControllerTest, MotionPlaysOnceEndsForOneStepAndReturnsToIdleWithCallbacks) {
    auto* mc = MakeController();
    app->StepFrames(1);
    int starts = 0, ends = 0;
    mc->PlayAnimationForMotion(motion, [&] { ++starts; }, [&] { ++ends; });
    // The request alone does not run the start callback; it waits for the next step.
    EXPECT_EQ(starts, 0);
    app->StepFrames(1);
    EXPECT_EQ(starts, 1);
    std::vector<EMotionControllerStatus> seen;
    // The limit keeps a motion that never returns to the idle from hanging the test.
    for (int i = 0; i < 2000 && mc->GetStatus() != EMotionControllerStatus::IDLE; ++i) {
        app->StepFrames(1);
        // Repeats are folded, so the list shows the order of the statuses and not how long each
        // lasted. The second PLAY is the fade back to the idle after END.
        if (seen.empty() || seen.back() != mc->GetStatus()) seen.push_back(mc->GetStatus());
    }
    EXPECT_EQ(seen, (std::vector<EMotionControllerStatus>{EMotionControllerStatus::PLAY, EMotionControllerStatus::END,
                                                          EMotionControllerStatus::PLAY, EMotionControllerStatus::IDLE}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), 1.0f);
    EXPECT_EQ(mc->GetMode(), Mode::Idle);
}

TEST_F(MotionControllerTest, MotionEndsWhenItsOwnTimeReachesTheClipLength) {
    auto* mc = MakeController();
    mc->PlayAnimationForMotion(motion);
    ASSERT_TRUE(app->RunUntil([&] { return mc->GetStatus() == EMotionControllerStatus::END; }, 2000));
    // The clip's time ran from its request, fades included.
    auto* ended = mc->GetSlotPlayable(2) && mc->GetSlotPlayable(2)->GetClip() == motion ? mc->GetSlotPlayable(2)
                                                                                         : mc->GetSlotPlayable(1);
    EXPECT_GE(ended->GetTime(), motion->length);
    // Time moves in whole steps and can overshoot the clip's length; two steps allow for 0.03125
    // s.
    EXPECT_LT(ended->GetTime(), motion->length + 2 * kDt);
}

TEST_F(MotionControllerTest, ALaterRequestDropsBothCallbacks) {
    auto* mc = MakeController();
    int starts = 0, ends = 0;
    mc->PlayAnimationForMotion(motion, [&] { ++starts; }, [&] { ++ends; });
    // Past the 24-step fade in, so the start callback has run and only the end callback is left to
    // drop.
    app->StepFrames(30);
    EXPECT_EQ(starts, 1);
    mc->PlayAnimationForPose(poseA);
    app->StepFrames(2000 / 16);
    ASSERT_TRUE(app->RunUntil([&] { return mc->GetMode() == Mode::BlendEnd; }, 200));
    EXPECT_EQ(ends, 0);

    // Dropped before the blend began: neither runs.
    int s2 = 0;
    // No step comes between these two requests, so the motion is replaced before its start
    // callback is due.
    mc->PlayAnimationForMotion(motion, [&] { ++s2; }, nullptr);
    mc->PlayAnimationForPose(poseB);
    app->StepFrames(200);
    EXPECT_EQ(s2, 0);
}

TEST_F(MotionControllerTest, ClipAskedForDuringTheFadeBackFadesInAfterIt) {
    auto* mc = MakeController();
    mc->PlayAnimationForMotion(motion);
    ASSERT_TRUE(app->RunUntil([&] { return mc->GetStatus() == EMotionControllerStatus::END; }, 2000));
    // Puts the request a few steps into the fade back, which is already in ResetTransition; the
    // mode must not change because of it.
    app->StepFrames(3);
    mc->PlayAnimationForPose(poseA);
    EXPECT_EQ(mc->GetMode(), Mode::ResetTransition);
    // Watches each step for a moment of Idle: the waiting clip has to follow the fade back
    // directly.
    bool sawIdle = false;
    for (int i = 0; i < 200 && mc->GetMode() != Mode::BlendEnd; ++i) {
        app->StepFrames(1);
        sawIdle = sawIdle || mc->GetMode() == Mode::Idle;
    }
    EXPECT_FALSE(sawIdle);
    EXPECT_EQ(mc->GetMode(), Mode::BlendEnd);
    EXPECT_EQ(mc->AnimationClip(), poseA);
}

TEST_F(MotionControllerTest, ClipAskedForByTheEndCallbackFadesInAfterTheFadeBack) {
    auto* mc = MakeController();
    // The request is made from inside the controller's own step, while it is ending the motion. It
    // must survive that step and not be overwritten by the return to the idle.
    mc->PlayAnimationForMotion(motion, nullptr, [&] { mc->PlayAnimationForPose(poseB); });
    ASSERT_TRUE(app->RunUntil([&] { return mc->GetMode() == Mode::BlendEnd; }, 3000));
    EXPECT_EQ(mc->AnimationClip(), poseB);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), 0.0f);
}

TEST_F(MotionControllerTest, GraphDoesNotGrowWithTheNumberOfClips) {
    auto* mc = MakeController();
    mc->PlayAnimationForPose(poseA);
    app->StepFrames(3);
    const int count = mc->GetPlayableCount();
    for (int i = 0; i < 30; ++i) {
        mc->PlayAnimationForPose(i % 2 ? poseA : poseB);
        // Steps between requests run from 0 to 6, fewer than the 24 a fade in needs, so the
        // requests keep interrupting fades. With 0 steps, two requests arrive back to back.
        app->StepFrames(i % 7);
    }
    EXPECT_EQ(mc->GetPlayableCount(), count);
}

TEST_F(MotionControllerTest, MaleDisplayedCharacterTurnsFootIkOffAndUsesTheMaleIdle) {
    // Has to precede MakeController, since the idle clip and the foot IK setting are checked as
    // soon as the animator is set.
    CommonDataProvider::Instance().SetDisplayCharacterAssets(std::make_shared<CharacterAssets>(
        std::make_shared<Character>(43, "m", OfficeType(2), "", 0, 0, 0, 0, 0, 0, std::vector<AssetPtr>{}, std::nullopt),
        nullptr));
    auto* mc = MakeController();
    EXPECT_EQ(mc->GetIdlePlayable()->GetClip(), maleIdle);
    EXPECT_FALSE(mc->GetIdlePlayable()->GetApplyFootIK());
    mc->PlayAnimationForPose(poseA);
    EXPECT_FALSE(mc->GetSlotPlayable(2)->GetApplyFootIK());
    // PlayIdle requests the ordinary idle clip even for a male character, although input 0 holds
    // the male one.
    mc->PlayIdle();
    EXPECT_EQ(mc->AnimationClip(), idle);
}

TEST_F(MotionControllerTest, HiddenCharacterStandsStillAndResumes) {
    auto* mc = MakeController();
    mc->PlayAnimationForPose(poseA);
    // Stops partway through the 24-step fade, so both the clip's time and the idle weight would
    // visibly move if anything kept running.
    app->StepFrames(10);
    const double clipTime = mc->GetSlotPlayable(2)->GetTime();
    const float idleWeight = mc->GetInputWeight(0);
    // Only the controller's object is hidden; the model is a separate object and stays active.
    holder->SetActive(false);
    app->StepFrames(20);
    EXPECT_DOUBLE_EQ(mc->GetSlotPlayable(2)->GetTime(), clipTime);
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), idleWeight);
    holder->SetActive(true);
    app->StepFrames(2);
    EXPECT_GT(mc->GetSlotPlayable(2)->GetTime(), clipTime);
    EXPECT_LT(mc->GetInputWeight(0), idleWeight);
}

TEST_F(MotionControllerTest, RequestsBeforeAModelAreIgnored) {
    // Added without clips or an animator. Both requests are dropped with one warning each, and the
    // status stays READY, whereas with a model a single step turns it to IDLE.
    auto* mc = holder->AddComponent<MotionController>();
    mc->PlayAnimationForPose(poseA);
    mc->PlayAnimationForMotion(motion, [] {}, [] {});
    app->StepFrames(3);
    EXPECT_EQ(mc->GetMode(), Mode::Idle);
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::READY);
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Warning, "before a model was set"), 2);
}
