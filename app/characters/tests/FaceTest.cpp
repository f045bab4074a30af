/*
 * Checks the parts that write blend shape weights on a face: facials played on a loaded character,
 * timed and requested blinking, and eyes that follow a target. The facial tests load a character
 * through the real loader and switch its blinker off, because both write to the same mesh. The eye
 * tests build a model straight from its file, keep the blinker running, and replace its random
 * source so that blinks fall on known frames. They step 0.01 s a frame, which lets frame counts
 * stand for time. Weights run from 0 to 100 and are read back from the mesh.
 */
#include "CharacterFixture.h"

#include <cmath>

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/FaceBlendShapes.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/LookAtEye.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

// Face player on a character loaded through the real loader.
class FacePlayerTest : public CharacterFixture {
protected:
    void Load(std::vector<AssetPtr> assets = OwnedAssets()) {
        auto owned = Owned(Female(), std::move(assets));
        c = CharacterVrm::MakeByDisplayCharacterVrmSelecter(
            owned, nullptr, nullptr, [this](CharacterVrm*) { ++results; }, ECenterPositionType::Head);
        // An ASSERT inside a helper leaves only the helper, so after a failed load the test body
        // would still go on with the renderers below unset.
        ASSERT_TRUE(RunUntil([&] { return results > 0; }));
        c->GetCharacterObject()->GetGameObject()->GetComponent<EyeBlinker>()->SetEnabled(false);
        app->StepFrames(1);
        face = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[0].Get();
        parts = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[1].Get();
    }
    // Looks the shape up by name on the given mesh and fails with that name if the mesh lacks it,
    // so a misspelt shape is not mistaken for a zero weight.
    float W(engine::SkinnedMeshRenderer* r, const char* shape) const {
        const int i = r->SharedMesh()->GetBlendShapeIndex(shape);
        EXPECT_GE(i, 0) << shape;
        return r->GetBlendShapeWeight(i);
    }
    // Adds up the whole mesh. Together with one known weight it shows that no other shape is set,
    // without naming them all.
    float Sum(engine::SkinnedMeshRenderer* r) const {
        float s = 0;
        for (float w : r->BlendShapeWeights()) s += w;
        return s;
    }

    CharacterVrm* c = nullptr;
    int results = 0;
    engine::SkinnedMeshRenderer* face = nullptr;
    engine::SkinnedMeshRenderer* parts = nullptr;
};

}  // namespace

TEST_F(FacePlayerTest, FacialSetsItsWeightsOnEveryFaceMeshAfterZeroingTheRest) {
    Load();
    auto* player = c->GetFacePlayer();
    EXPECT_TRUE(player->CanPlay());
    // A weight left over from elsewhere, which the next facial has to clear although it does not
    // mention "sad".
    face->SetBlendShapeWeight(face->SharedMesh()->GetBlendShapeIndex("sad"), 70);
    int done = 0;
    const auto angry = OwnedAssets()[7];  // angry 60 and a shape no mesh has
    player->PlayByAsset(angry, [&] { ++done; });
    // No frame was stepped, so a facial is applied and completed within the call, unlike poses and
    // motions, whose clips have to load first.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(player->GetReactiveProperty().Value(), angry);
    for (auto* mesh : {face, parts}) {
        EXPECT_FLOAT_EQ(W(mesh, "angry"), 60.0f);
        EXPECT_FLOAT_EQ(W(mesh, "sad"), 0.0f);
        // The total equals the angry weight alone: the leftover "sad" is gone and the shape that
        // no mesh has was passed over without an error.
        EXPECT_FLOAT_EQ(Sum(mesh), 60.0f);
    }
    // An empty parameter list clears every shape and still completes.
    auto blank = characters_test::Facial(7100, "blank", nlohmann::json::array());
    player->PlayByAsset(blank, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(Sum(face) + Sum(parts), 0.0f);
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(FacePlayerTest, WrongKindOrNoAssetLeavesThePlayingAssetAlone) {
    Load();
    auto* player = c->GetFacePlayer();
    const auto smile = OwnedAssets()[5];
    // A null completion is accepted.
    player->PlayByAsset(smile, nullptr);
    int done = 0;
    player->PlayByAsset(characters_test::Pose("pose_20001", 2001), [&] { ++done; });
    EXPECT_EQ(ErrorTriggers(), 1);
    // A missing asset is dropped silently, while the wrong kind before it raised the error. In
    // neither case does the completion run, which is what `done` shows.
    player->PlayByAsset(nullptr, [&] { ++done; });
    EXPECT_EQ(ErrorTriggers(), 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(player->GetReactiveProperty().Value(), smile);
    EXPECT_FLOAT_EQ(W(face, "happy"), 80.0f);
}

TEST_F(FacePlayerTest, FaceTypesPickTheFirstOwnedFacialWhoseTagContainsTheText) {
    Load();
    auto* player = c->GetFacePlayer();
    player->PlayByFaceType(FaceType::InstanceSmile());
    // "smile" comes before "smile_big" in the owned list.
    EXPECT_FLOAT_EQ(W(face, "happy"), 80.0f);
    // One facial can set several shapes; this weight belongs to the same "smile" entry as the 80
    // above.
    EXPECT_FLOAT_EQ(W(face, "aa"), 30.0f);
    // Played by type: never the playing asset.
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
    // The call returns an action and changes nothing until it is invoked, which the trailing
    // parentheses do.
    player->PlayByFaceTypeAction(FaceType::InstanceAngry())();
    EXPECT_FLOAT_EQ(W(face, "angry"), 60.0f);
    EXPECT_FLOAT_EQ(W(face, "happy"), 0.0f);
    // No owned facial for "sad": nothing changes.
    player->PlayByFaceType(FaceType::InstanceSad());
    EXPECT_FLOAT_EQ(W(face, "angry"), 60.0f);
    // Default is the reset.
    player->PlayByFaceType(FaceType::InstanceDefault());
    EXPECT_FLOAT_EQ(W(face, "neutral"), 100.0f);
    EXPECT_FLOAT_EQ(W(face, "angry"), 0.0f);
    // Unlike playing by face type, playing by item id makes the facial the current asset.
    player->PlayFacialByItemId(7003);
    EXPECT_FLOAT_EQ(W(face, "happy"), 100.0f);
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 7003);
    // An id that is not owned changes nothing and raises no error.
    player->PlayFacialByItemId(12345);
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 7003);
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(FacePlayerTest, ResetPlaysTheDefaultTaggedFacialOrLeavesZeros) {
    Load({characters_test::Facial(7001, "my_default_face", {{{"blendShapeName", "relaxed"}, {"weight", 20}}}),
          characters_test::Facial(7002, "smile", {{{"blendShapeName", "happy"}, {"weight", 80}}})});
    auto* player = c->GetFacePlayer();
    // Gives the reset something to clear: both a weight on the mesh and a current asset.
    player->PlayFacialByItemId(7002);
    player->Reset();
    // A tag with other letters around "default" matches too.
    EXPECT_FLOAT_EQ(W(face, "relaxed"), 20.0f);
    EXPECT_FLOAT_EQ(W(face, "happy"), 0.0f);
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
}

TEST_F(FacePlayerTest, ResetWithoutADefaultFacialZeroesTheFaceWithoutAnError) {
    Load({characters_test::Facial(7002, "Smile", {{{"blendShapeName", "happy"}, {"weight", 80}}})});
    auto* player = c->GetFacePlayer();
    player->PlayFacialByItemId(7002);
    EXPECT_FLOAT_EQ(W(face, "happy"), 80.0f);
    // The tag has "Smile" with a capital: the smile face type does not match.
    player->PlayByFaceType(FaceType::InstanceSmile());
    // Had the smile type matched, the current asset would have been emptied, as playing by type
    // does. The id still being there shows that nothing was played, so tags are compared with
    // case.
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 7002);
    player->Reset();
    EXPECT_FLOAT_EQ(Sum(face) + Sum(parts), 0.0f);
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST(FaceBlendShapes, RecordsBecomeNamePairsInOrder) {
    // The second record leaves out its weight, which is read as 0 and does not drop the record
    // from the list.
    auto facial = characters_test::Facial(1, "t", {{{"blendShapeName", "a"}, {"weight", 5}}, {{"blendShapeName", "b"}}});
    const auto shapes = FaceBlendShapes::InstanceByAsset(*facial);
    ASSERT_EQ(shapes.List.size(), 2u);
    EXPECT_EQ(shapes.List[0].GetIndex(), "a");
    EXPECT_EQ(shapes.List[0].GetValue(), 5);
    EXPECT_EQ(shapes.List[1].GetValue(), 0);
    // An asset that is not a facial gives an empty list instead of failing, and so does an absent
    // parameter list on the next line.
    EXPECT_TRUE(FaceBlendShapes::InstanceByAsset(*characters_test::Pose("p", 1)).List.empty());
    EXPECT_TRUE(FaceBlendShapes(std::nullopt).List.empty());
}

namespace {

// Blinking and looking on a sample model built straight from its file,
// set up as the loader sets up a plain model.
class EyeTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 100.0;
    void SetUp() override {
        app = std::make_unique<engine::testing::HeadlessApp>(kDt);
        model = engine::VrmImporter::LoadFile(characters_test::kSamples / "Characters" / "vrm_0002_01.vrm");
        object = CharacterObject::SetUpModel(model);
        blinker = model->GetComponent<EyeBlinker>();
        look = model->GetComponent<LookAtEye>();
        ASSERT_NE(blinker, nullptr);
        ASSERT_NE(look, nullptr);
        mesh = blinker->faceSkinnedMeshRenderer.Get();
        blink = mesh->SharedMesh()->GetBlendShapeIndex("blink");
        happy = mesh->SharedMesh()->GetBlendShapeIndex("happy");
        wink = mesh->SharedMesh()->GetBlendShapeIndex("blinkLeft");
    }
    // Restarts the routine with a fixed random draw.
    void Restart(float u) {
        // The source has to be replaced before the blinker is enabled, because enabling already
        // draws the waiting time. Switching it off first is what makes the second call start the
        // routine afresh.
        blinker->randomValue = [u] { return u; };
        blinker->SetEnabled(false);
        blinker->SetEnabled(true);
    }
    // Frames until the blink shape next changes from its value now.
    int FramesUntilBlinkChanges(int limit = 2000) {
        const float start = mesh->GetBlendShapeWeight(blink);
        for (int i = 1; i <= limit; ++i) {
            app->StepFrames(1);
            if (mesh->GetBlendShapeWeight(blink) != start) return i;
        }
        return -1;
    }

    std::unique_ptr<engine::testing::HeadlessApp> app;
    engine::GameObject* model = nullptr;
    CharacterObject* object = nullptr;
    EyeBlinker* blinker = nullptr;
    LookAtEye* look = nullptr;
    engine::SkinnedMeshRenderer* mesh = nullptr;
    int blink = -1, happy = -1, wink = -1;
};

}  // namespace

TEST_F(EyeTest, ModelSetUpFindsFaceMeshesAndEyeShapes) {
    EXPECT_EQ(object->GetFaceSkinnedMeshRenderer().size(), 2u);
    EXPECT_EQ(blinker->eyeBlinkBlendShapeIndexList, std::vector<int>{blink});
    // These are the expressions that close an eye by themselves. One of them, the wink, is later
    // used to suppress blinking.
    EXPECT_EQ(blinker->closeEyeBlendShapeIndexList.size(), 2u);
    EXPECT_EQ(look->eyeBlinker.Get(), blinker);
    EXPECT_EQ(look->GetHead(), object->GetAnimator()->GetBoneTransform(engine::HumanBodyBones::Head));
    // An index of 0 or more means the shape was found; the members of the fixture use -1 for none.
    EXPECT_GE(look->up.blendShapeIndex, 0);
    EXPECT_FLOAT_EQ(look->up.range, 30.0f);
}

TEST_F(EyeTest, TimedBlinkClosesHoldsAndOpensInWholeFrames) {
    Restart(0.0f);  // wake at once
    // Set before the first frame, so the very first closing step already scales it.
    mesh->SetBlendShapeWeight(happy, 40);
    std::vector<float> closing;
    std::vector<float> eye;
    app->StepFrames(1);
    blinker->randomValue = [] { return 1.0f; };  // the next blink waits 5 s
    // 0.1 s to close at 0.01 s a frame: v = 0.1, 0.2, ... shown as 100 v.
    while (blinker->GetPhase() == EyeBlinker::Phase::Closing) {
        closing.push_back(mesh->GetBlendShapeWeight(blink));
        eye.push_back(mesh->GetBlendShapeWeight(happy));
        app->StepFrames(1);
    }
    // At 0.1 a frame about nine partial values come before the eye is fully closed; eight leaves
    // room for rounding of the frame times.
    ASSERT_GE(closing.size(), 8u);
    EXPECT_NEAR(closing[0], 10.0f, 1e-3f);
    EXPECT_NEAR(closing[1], 20.0f, 1e-3f);
    // The expression's eye shape is scaled by 1 - v at every step.
    EXPECT_NEAR(eye[0], 40.0f * 0.9f, 1e-3f);
    // The factor is applied to what is already on the mesh, so the steps multiply: 40 becomes 36
    // after the first frame and 28.8 after the second, not 32 as it would if the starting weight
    // were scaled.
    EXPECT_NEAR(eye[1], 40.0f * 0.9f * 0.8f, 1e-3f);
    EXPECT_EQ(blinker->GetPhase(), EyeBlinker::Phase::Holding);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(blink), 100.0f);
    // At v = 1 the factor is 0, so the shape is wiped out completely. No copy is put back later,
    // which the last check of this test confirms.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(happy), 0.0f);
    int hold = 0;
    while (blinker->GetPhase() == EyeBlinker::Phase::Holding) {
        app->StepFrames(1);
        ++hold;
    }
    EXPECT_NEAR(hold, 6, 1);
    // Starts at 1 to count the frame that ended the hold, since the loop above left off with the
    // opening phase already reached.
    int open = 1;
    while (blinker->GetPhase() == EyeBlinker::Phase::Opening) {
        app->StepFrames(1);
        ++open;
    }
    EXPECT_NEAR(open, 4, 1);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(blink), 0.0f);
    // Stays 0 until an expression sets it again.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(happy), 0.0f);
}

TEST_F(EyeTest, WaitBetweenBlinksIsTheRandomShareOfTheInterval) {
    for (float u : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(u);
        Restart(u);
        const double now = engine::Time::CurrentTime();
        // A draw of 0.5 gives a wake time 2.5 s from now. The wake time is fixed at enabling,
        // before any frame has run.
        EXPECT_NEAR(blinker->GetWakeTime() - now, u * 5.0, 1e-6);
        const int frames = FramesUntilBlinkChanges();
        // The change shows one frame after the wait is over: for a draw of 0.5 that is 2.51 s, or
        // about 251 frames, with two frames allowed for rounding.
        EXPECT_NEAR(frames * kDt, u * 5.0 + kDt, 2 * kDt);
        blinker->SetEnabled(false);
        // The blink has just begun, so its weight is cleared for the next round, after disabling,
        // so that the blinker does not write again.
        mesh->SetBlendShapeWeight(blink, 0);
    }
}

TEST_F(EyeTest, RequestsAreThrottledToOnePerSecond) {
    Restart(1.0f);  // the next timed blink is 5 s away
    app->StepFrames(1);
    blinker->SetRequest(true);
    EXPECT_TRUE(blinker->Request());
    app->StepFrames(1);
    // Starting the blink consumes the request, so the flag shows only requests still waiting.
    EXPECT_FALSE(blinker->Request());
    EXPECT_EQ(blinker->GetPhase(), EyeBlinker::Phase::Closing);
    // With the frame stepped above this makes 50 frames. A request this early is dropped, not kept
    // for later, as the flag stays false.
    app->StepFrames(49);  // 0.5 s after the accepted one
    blinker->SetRequest(true);
    EXPECT_FALSE(blinker->Request());
    app->StepFrames(51);  // 1.01 s after it
    blinker->SetRequest(true);
    EXPECT_TRUE(blinker->Request());
}

TEST_F(EyeTest, RequestPendingDuringATimedBlinkStartsTheNextInTheFrameItEnds) {
    Restart(0.0f);
    app->StepFrames(1);
    ASSERT_EQ(blinker->GetPhase(), EyeBlinker::Phase::Closing);
    // A request made during a blink is accepted and kept, and does not disturb the one in
    // progress.
    blinker->SetRequest(true);
    // The next timed blink would now wait 5 s, so a new closing within the loop can only come from
    // the request.
    blinker->randomValue = [] { return 1.0f; };
    for (int i = 0; i < 100 && blinker->GetPhase() != EyeBlinker::Phase::Waiting; ++i) {
        app->StepFrames(1);
        // The first closing still has the request pending, so closing without one marks the second
        // blink. Reaching the waiting phase ends the loop too, and then the checks below fail.
        if (blinker->GetPhase() == EyeBlinker::Phase::Closing && !blinker->Request()) break;
    }
    // The request was taken by the opening's last frame: closing again, no wait.
    EXPECT_EQ(blinker->GetPhase(), EyeBlinker::Phase::Closing);
    EXPECT_FALSE(blinker->Request());
    // A weight of 10 is v = 0.1, the first closing step, so the new blink began in the same frame
    // that finished the old one.
    EXPECT_NEAR(mesh->GetBlendShapeWeight(blink), 10.0f, 1e-3f);
}

TEST_F(EyeTest, ClosedEyeExpressionSuppressesBlinking) {
    Restart(0.0f);
    // Leaves the blink partly closed, so that suppression has a weight to clear.
    app->StepFrames(3);
    ASSERT_GT(mesh->GetBlendShapeWeight(blink), 0.0f);
    mesh->SetBlendShapeWeight(wink, 100);
    app->StepFrames(1);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(blink), 0.0f);
    EXPECT_FLOAT_EQ(blinker->GetCurrentValue(), 0.0f);
    for (int i = 0; i < 60; ++i) {
        // The random draw is still 0, so without suppression a new blink would be due at once.
        // Sixty frames with 33 left untouched show that none starts while the wink is held.
        mesh->SetBlendShapeWeight(blink, 33);  // someone else's weight is left alone from now on
        app->StepFrames(1);
        ASSERT_FLOAT_EQ(mesh->GetBlendShapeWeight(blink), 33.0f) << i;
    }
}

TEST_F(EyeTest, LookAtDrivesTheFourShapesByYawAndPitch) {
    auto* head = look->GetHead();
    auto* target = engine::GameObject::Create("Target")->GetTransform();
    auto W = [&](const LookAtEye::EyeSetting& s) { return mesh->GetBlendShapeWeight(s.blendShapeIndex); };
    // Turns the angles into a unit direction in the head's own space, where zero yaw and pitch
    // look along +z, positive yaw turns to +x and positive pitch to +y.
    auto place = [&](float yawDeg, float pitchDeg) {
        const float yaw = glm::radians(yawDeg), pitch = glm::radians(pitchDeg);
        const glm::vec3 local(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        // Going through the head's transform makes the angles independent of how the head bone is
        // turned in the model. The distance of 2 does not affect them.
        target->SetPosition(head->TransformPoint(local * 2.0f));
    };
    place(15, 0);
    look->SetTarget(target);
    app->StepFrames(1);
    // The weight is the angle's share of the 30 degree range: 15 / 30 gives 50.
    EXPECT_NEAR(W(look->right), 50.0f, 1e-2f);
    EXPECT_FLOAT_EQ(W(look->left), 0.0f);
    EXPECT_NEAR(W(look->up), 0.0f, 1e-2f);
    place(-45, 0);
    app->StepFrames(1);
    // 45 degrees is beyond the range, so the weight stops at 100. The opposite shape has to be
    // back at 0, or both would pull at the eye.
    EXPECT_FLOAT_EQ(W(look->left), 100.0f);
    EXPECT_FLOAT_EQ(W(look->right), 0.0f);
    place(0, 45);
    app->StepFrames(1);
    EXPECT_FLOAT_EQ(W(look->up), 100.0f);
    EXPECT_FLOAT_EQ(W(look->down), 0.0f);
    place(0, -10);
    app->StepFrames(1);
    EXPECT_NEAR(W(look->down), 100.0f / 3.0f, 1e-2f);
    place(0, 0);
    app->StepFrames(1);
    for (const auto* s : {&look->up, &look->down, &look->left, &look->right}) EXPECT_NEAR(W(*s), 0.0f, 1e-2f);
    float yaw = 0, pitch = 0;
    // With an identity matrix the point (1, 0, 1) lies as far to the side as ahead, hence 45
    // degrees of yaw and no pitch.
    LookAtEye::CalcYawPitch(glm::mat4(1.0f), {1, 0, 1}, yaw, pitch);
    EXPECT_NEAR(yaw, 45.0f, 1e-4f);
    EXPECT_NEAR(pitch, 0.0f, 1e-4f);
}

TEST_F(EyeTest, ChangingTheTargetAsksForABlinkAndNoneResetsTheEyes) {
    Restart(1.0f);
    // The test steps 242 frames, or 2.42 s, before its last request, which is short of the 5 s
    // until a timed blink. The blinks up to there are thus caused by requests.
    app->StepFrames(120);  // past the throttle of any earlier request
    auto* target = engine::GameObject::Create("Target")->GetTransform();
    target->SetPosition(look->GetHead()->TransformPoint({0, 1, 1}));
    look->SetTarget(target);
    // The request is made inside SetTarget, before any frame. The eyes themselves follow only with
    // the frames stepped next.
    EXPECT_TRUE(blinker->Request());
    app->StepFrames(2);
    EXPECT_GT(mesh->GetBlendShapeWeight(look->up.blendShapeIndex), 0.0f);
    EXPECT_FALSE(blinker->Request());  // taken by a blink
    // Waits out the one-second throttle, so that the flag staying false below means no request was
    // made, not that one was refused.
    app->StepFrames(120);
    // The same target again: nothing, no blink asked for.
    look->SetTarget(target);
    EXPECT_FALSE(blinker->Request());
    look->SetTarget(nullptr);
    EXPECT_TRUE(blinker->Request());
    // Clearing the target zeroes the eye shapes within the call. It could not be left to the next
    // frame, as nothing is written without a target.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(look->up.blendShapeIndex), 0.0f);
    EXPECT_EQ(look->GetTarget(), nullptr);
    // Without a target nothing is written.
    mesh->SetBlendShapeWeight(look->left.blendShapeIndex, 12);
    app->StepFrames(2);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(look->left.blendShapeIndex), 12.0f);
}

TEST_F(FacePlayerTest, WithoutAModelThereIsNoFaceMeshAndTheErrorFires) {
    int errors = 0;
    // The load fails on purpose and its failure goes to the action given here, which leaves a
    // character without a model and the application-wide count at 0.
    auto* bare = CharacterVrm::MakeByAsset(characters_test::Costume("vrm_0404_01", 404), nullptr, nullptr,
                                           [&](const AssetLoadException&) { ++errors; }, ECenterPositionType::Head);
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    int done = 0;
    bare->GetFacePlayer()->PlayByAsset(OwnedAssets()[5], [&] { ++done; });
    EXPECT_EQ(done, 0);
    // The single error therefore comes from playing a facial without a face mesh, and the
    // completion is not called.
    EXPECT_EQ(ErrorTriggers(), 1);
}
