/*
 * Loads characters from sample model files and checks where they are placed, which costume and
 * clips they get, how owned assets are dispatched to the pose, motion and face players, and what
 * happens when a load fails. MakeDisplayed starts a load and steps the application until a result
 * or an error appears; Play does the same for a single asset on a loaded character. Both record
 * callbacks in counters on the fixture, so a test can tell a missing callback from a repeated one.
 * Failures show up either in an error action passed by the test or in the fixture's count of
 * application-wide errors.
 */
#include "CharacterFixture.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/MotionController.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/PosePlayer.h"
#include "app/frame/Layer.h"
#include "app/frame/PrefsDataProvider.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/vrm/VrmImporter.h"

#include <glm/gtc/quaternion.hpp>

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

class CharacterVrmTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        parent = engine::GameObject::Create("Viewport");
    }

    // Makes the displayed character and runs until it has loaded (or failed).
    CharacterVrm* MakeDisplayed(std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned, AssetPtr preferred,
                                ECenterPositionType center = ECenterPositionType::Head) {
        // Reset for each call, so `results` speaks of this load only. `loaded` is not reset and
        // keeps the character of an earlier successful load.
        results = 0;
        // The object is returned before its model has loaded; the callback later delivers the
        // loaded character, which the first test checks to be the same object.
        made = CharacterVrm::MakeByDisplayCharacterVrmSelecter(
            std::move(owned), std::move(preferred), parent->GetTransform(),
            [this](CharacterVrm* c) {
                ++results;
                loaded = c;
            },
            center);
        // The error count runs over the whole test and is compared with zero, so after an earlier
        // error this condition already holds. A second failing call then has only the frames
        // stepped below to report its error. The blinker is touched only on success, since a
        // failed load leaves no character object to look it up on.
        RunUntil([&] { return results > 0 || ErrorTriggers() > 0; });
        // Blinks come at random times; these tests read face weights.
        if (results > 0) made->GetCharacterObject()->GetGameObject()->GetComponent<EyeBlinker>()->SetEnabled(false);
        app->StepFrames(2);
        return made;
    }

    // The world position of a humanoid bone of the model as built, before the
    // character was moved: read off a fresh build of the same file.
    static glm::vec3 RestBone(const std::string& file, engine::HumanBodyBones bone) {
        // A second build is used because the character under test has already been shifted by its
        // centre offset. The position is copied out before the build is destroyed, and destroying
        // it immediately keeps the extra model out of the following frames.
        auto* go = engine::VrmImporter::LoadFile(characters_test::kSamples / "Characters" / file);
        const glm::vec3 p = go->GetComponent<engine::Animator>()->GetBoneTransform(bone)->Position();
        engine::DestroyImmediate(go);
        return p;
    }

    // Plays an owned entry and runs until its completion (or an error).
    // `completes`: whether a completion is due (else a few frames show none comes).
    bool Play(CharacterVrm* c, const AssetPtr& asset, bool completes = true) {
        completed = 0;
        // Taking the count first lets a test play an asset after earlier errors: only a new error
        // ends the wait.
        const int errorsBefore = ErrorTriggers();
        c->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(asset, false), [this] { ++completed; });
        if (completes) RunUntil([&] { return completed > 0 || ErrorTriggers() > errorsBefore; });
        // The extra frames give a second, unwanted completion time to show up. When none is due,
        // ten frames are run instead of a wait that could not end by itself.
        app->StepFrames(completes ? 2 : 10);
        // Exactly one completion counts as success, so both a missing and a doubled callback
        // return false.
        return completed == 1;
    }

    // Walks the hierarchy depth first and stops at the first object on another layer; an object
    // without children passes on its own layer alone.
    static bool AllWithLayer(engine::GameObject* go, int layer) {
        if (go->Layer() != layer) return false;
        for (const auto& child : go->Children())
            if (!AllWithLayer(child.get(), layer)) return false;
        return true;
    }

    engine::GameObject* parent = nullptr;
    CharacterVrm* made = nullptr;
    CharacterVrm* loaded = nullptr;
    int results = 0;
    int completed = 0;
};

}  // namespace

TEST_F(CharacterVrmTest, DisplayedCharacterLoadsThePreferredCostumeAndPutsItsHeadAtTheOrigin) {
    auto owned = Owned(Female());
    Display(owned->GetCharacter());
    auto* c = MakeDisplayed(owned, characters_test::Costume("vrm_0002_02", 2));
    ASSERT_EQ(results, 1);
    ASSERT_EQ(loaded, c);
    EXPECT_EQ(ErrorTriggers(), 0);
    // The costume that was asked for is the one loaded, although it is not the first in the
    // character's list; the next test shows the first being used as the fallback.
    EXPECT_EQ(c->GetLoadedAsset()->GetAssetName(), "vrm_0002_02");
    EXPECT_EQ(c->GetAsset()->GetAssetId(), 2);
    EXPECT_EQ(c->GetCharacter()->CharacterId(), 2);
    EXPECT_EQ(c->GetObtainedAssetForListViews(), owned);
    ASSERT_NE(c->GetCharacterObject(), nullptr);
    EXPECT_EQ(c->GetCharacterObject()->GetTransform()->Parent(), c->GetTransform());
    EXPECT_EQ(c->GetTransform()->Parent(), parent->GetTransform());

    // Taken from the costume that was really loaded, as bone heights belong to the model file.
    // Another costume's file could give a different offset.
    const glm::vec3 head = RestBone("vrm_0002_02.vrm", engine::HumanBodyBones::Head);
    const glm::vec3 toes = RestBone("vrm_0002_02.vrm", engine::HumanBodyBones::LeftToes);
    EXPECT_GT(head.y, 1.0f);
    // The root is moved by the negated head position. With a head at (0, 1.3, 0) the root would go
    // to (0, -1.3, 0), which brings the head to the origin.
    EXPECT_NEAR(glm::distance(c->GetTransform()->Position(), -head), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(c->GetHeadPositionObject()->GetTransform()->LocalPosition(), head), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(c->GetFootPositionObject()->GetTransform()->LocalPosition(), toes), 0.0f, 1e-4f);
    // So the head marker sits at the viewport's origin.
    EXPECT_NEAR(glm::length(c->GetHeadPositionObject()->GetTransform()->Position()), 0.0f, 1e-4f);

    EXPECT_TRUE(AllWithLayer(c->GetCharacterObject()->GetGameObject(), Layer::LAYER_VRM_DISPLAY));
    EXPECT_EQ(c->GetAnimator()->cullingMode, engine::AnimatorCullingMode::AlwaysAnimate);
    // Freshly loaded: idle clip on the mixer, nothing else showing.
    auto* mc = c->GetMotionController();
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::IDLE);
    EXPECT_TRUE(c->IsIdle());
    // Input 0 is the idle input; a weight of 1 means that nothing else is blended in.
    EXPECT_FLOAT_EQ(mc->GetInputWeight(0), 1.0f);
    // The comparison is by object, so it relies on repeated loads of one path giving the same
    // clip.
    EXPECT_EQ(mc->GetIdlePlayable()->GetClip(), engine::Resources::Load<engine::AnimationClip>("Animations/Idle"));
    EXPECT_EQ(mc->Animator(), c->GetAnimator());
    // Face meshes and the camera-angle limits of the costume.
    EXPECT_EQ(c->GetCharacterObject()->GetFaceSkinnedMeshRenderer().size(), 2u);
    // This costume's parameter text is empty: no model parameters.
    EXPECT_EQ(c->GetCharacterObject()->GetModelData(), nullptr);
    EXPECT_FALSE(c->GetCharacterObject()->GetVRMSpringBones().empty());
}

TEST_F(CharacterVrmTest, PreferredCostumeOutsideTheListLoadsTheFirstButIsStillTheAsset) {
    auto owned = Owned(Female());
    // Neither the name nor the id 77 is in the character's list, so the request cannot be met from
    // it.
    auto* c = MakeDisplayed(owned, characters_test::Costume("vrm_9999_01", 77));
    ASSERT_EQ(results, 1);
    EXPECT_EQ(c->GetLoadedAsset()->GetAssetName(), "vrm_0002_01");
    // GetAsset keeps answering with the requested costume, while GetLoadedAsset names the one
    // whose model is on screen. Code that needs data about the visible model has to use the
    // latter.
    EXPECT_EQ(c->GetAsset()->GetAssetId(), 77);
    ASSERT_NE(c->GetCharacterObject()->GetModelData(), nullptr);
    // These limits come with the fallback costume, which does carry parameters, unlike the costume
    // in the test above.
    EXPECT_FLOAT_EQ(c->GetCharacterObject()->GetModelData()->angleLimitHipDot, 0.25f);
    EXPECT_FLOAT_EQ(c->GetCharacterObject()->GetModelData()->angleLimitLegDot, -1.0f);
}

TEST_F(CharacterVrmTest, SingleAssetPlacesByCentreTypeAndKeepsNoLists) {
    struct Case {
        ECenterPositionType center;
        engine::HumanBodyBones bone;
        bool zero;
    };
    // For the Default type the expected position is zero whatever the model, so the bone in that
    // row is only a filler and is not read.
    for (const Case& k : {Case{ECenterPositionType::Foot, engine::HumanBodyBones::LeftToes, false},
                          Case{ECenterPositionType::Head, engine::HumanBodyBones::Head, false},
                          Case{ECenterPositionType::Default, engine::HumanBodyBones::Head, true}}) {
        SCOPED_TRACE(static_cast<int>(k.center));
        CharacterVrm* got = nullptr;
        int errors = 0;
        auto* c = CharacterVrm::MakeByAsset(
            characters_test::Costume("vrm_0043_01", 31), parent->GetTransform(), [&](CharacterVrm* v) { got = v; },
            [&](const AssetLoadException&) { ++errors; }, k.center);
        ASSERT_NE(c, nullptr);
        // Waits for either outcome, so that a failed load ends the wait and is reported by the
        // next line.
        ASSERT_TRUE(RunUntil([&] { return got != nullptr || errors > 0; }));
        ASSERT_EQ(got, c);
        EXPECT_EQ(c->GetCharacter(), nullptr);
        // A single-asset load sets neither the character nor the list, and GetAsset stays null
        // too, even though a costume was loaded.
        EXPECT_EQ(c->GetAsset(), nullptr);
        EXPECT_EQ(c->GetObtainedAssetForListViews(), nullptr);
        const glm::vec3 expected = k.zero ? glm::vec3(0.0f) : -RestBone("vrm_0043_01.vrm", k.bone);
        EXPECT_NEAR(glm::distance(c->GetTransform()->Position(), expected), 0.0f, 1e-4f);
        // Without a model there is no bone to measure, so the offset is zero for each centre type
        // tried here.
        EXPECT_EQ(CharacterVrm::GenerateVrmPosition(nullptr, k.center), glm::vec3(0.0f));
        c->Destroy();
        // Destruction takes effect with a frame, so one is stepped before the next case loads its
        // own character under the same parent.
        app->StepFrames(1);
    }
    // The foot offset lifts the model so its toes stand on the origin's plane.
    EXPECT_GT(-RestBone("vrm_0043_01.vrm", engine::HumanBodyBones::LeftToes).y, -0.2f);
}

TEST_F(CharacterVrmTest, FailedLoadGoesToTheErrorActionOrResetsTheStoredChoice) {
    // With an error action: it gets the failure, nothing else happens.
    int results1 = 0, errors = 0;
    std::optional<ErrorCode> code;
    auto* c = CharacterVrm::MakeByAsset(
        characters_test::Costume("vrm_0404_01", 404), parent->GetTransform(), [&](CharacterVrm*) { ++results1; },
        [&](const AssetLoadException& e) {
            ++errors;
            code = e.GetErrorCode();
        },
        ECenterPositionType::Head);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    // Further frames after the first error would reveal a repeated error or a late success
    // callback.
    app->StepFrames(3);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(results1, 0);
    EXPECT_TRUE(code.has_value());
    // A caller's own error action replaces the application-wide error; the two are not fired
    // together.
    EXPECT_EQ(ErrorTriggers(), 0);
    // The object stays, without a model.
    EXPECT_EQ(c->GetCharacterObject(), nullptr);

    // The displayed character: the stored choice falls back to the defaults
    // and the app-wide error fires.
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
    // All three values differ from the defaults expected below (5 against 2, 3 against 1, 2
    // against 1), so each check can only pass if that value was really reset.
    prefs.CharacterId().SetValue(5);
    prefs.VrmAssetId().SetValue(3);
    prefs.GroupType().SetValue(2);
    // The list holds just the failing costume, so falling back to the first entry leads to the
    // same failed load.
    auto badCharacter = std::make_shared<Character>(
        5, "x", OfficeType(1), "", 0, 0, 0, 0, 0, 0,
        std::vector<AssetPtr>{characters_test::Costume("vrm_0404_01", 3)}, std::nullopt);
    MakeDisplayed(Owned(badCharacter), nullptr);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(ErrorTriggers(), 1);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 2);
    EXPECT_EQ(prefs.VrmAssetId().GetValue(), 1);
    EXPECT_EQ(prefs.GroupType().GetValue(), 1);

    // No costume at all: the same, at once.
    auto none = std::make_shared<Character>(6, "y", OfficeType(1), "", 0, 0, 0, 0, 0, 0, std::vector<AssetPtr>{},
                                            std::nullopt);
    // The count goes from 1 to 2 here, which shows that an empty costume list is reported as an
    // error of its own rather than ignored.
    MakeDisplayed(Owned(none), nullptr);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(ErrorTriggers(), 2);
}

TEST_F(CharacterVrmTest, DispatchByAssetKind) {
    auto owned = Owned(Female());
    Display(owned->GetCharacter());
    auto* c = MakeDisplayed(owned, nullptr);
    ASSERT_EQ(results, 1);
    auto* mc = c->GetMotionController();

    // A pose: loaded, handed to the mixer, held; the motion player's asset is emptied.
    c->GetMotionPlayer()->GetReactiveProperty().SetValue(characters_test::Motion("motion_30001", 3001));
    ASSERT_TRUE(Play(c, characters_test::Pose("pose_20001", 2001)));
    EXPECT_EQ(c->GetPosePlayer()->GetReactiveProperty().Value()->GetItemId(), 2001);
    EXPECT_TRUE(c->GetMotionPlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(mc->AnimationClip()->Name(), "pose_20001");
    app->StepFrames(40);
    // Forty frames are enough for the blend to finish. A pose then stays at the end of its blend,
    // which is why the character does not count as idle.
    EXPECT_EQ(mc->GetMode(), MotionController::BlendMode::BlendEnd);
    EXPECT_FALSE(c->IsIdle());

    // A motion: the pose player's asset is emptied.
    ASSERT_TRUE(Play(c, characters_test::Motion("motion_30001", 3001)));
    EXPECT_TRUE(c->GetPosePlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(c->GetMotionPlayer()->GetReactiveProperty().Value()->GetItemId(), 3001);
    EXPECT_EQ(mc->AnimationClip()->Name(), "motion_30001");

    // A facial: applied at once.
    ASSERT_TRUE(Play(c, OwnedAssets()[5]));
    EXPECT_EQ(c->GetFacePlayer()->GetReactiveProperty().Value()->GetItemId(), 7002);

    // A background or a thumbnail: nothing, and no completion.
    for (int kind : {5, 6}) {
        // The name stays the same for both kinds and only the number changes, so what is tested is
        // the choice by kind.
        auto other = Asset::InstanceByMinimum(kind, "background_40004", "", std::string(), std::nullopt, 9, 9, "", "", 0);
        EXPECT_FALSE(Play(c, other, false));
        EXPECT_EQ(completed, 0);
    }
    // The facial played before is still the current one, so an ignored kind leaves the face alone.
    // A performance, further down, clears it.
    EXPECT_EQ(c->GetFacePlayer()->GetReactiveProperty().Value()->GetItemId(), 7002);
    EXPECT_EQ(ErrorTriggers(), 0);

    // A performance (no performance player installed here): the face is reset,
    // both clip players are emptied, and no completion comes.
    c->GetPosePlayer()->GetReactiveProperty().SetValue(characters_test::Pose("pose_20001", 2001));
    auto special = Asset::InstanceByMinimum(4, "special_40001", R"({"path":"Special/Performance_40001"})",
                                            std::string(), std::nullopt, 4001, 4001, "", "", 0);
    EXPECT_FALSE(Play(c, special, false));
    EXPECT_TRUE(c->GetPosePlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_TRUE(c->GetMotionPlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_TRUE(c->GetFacePlayer()->GetReactiveProperty().Value()->IsEmpty());
}

TEST_F(CharacterVrmTest, WrongKindsAndFailedClipLoadsFireTheErrorAndNeverComplete) {
    auto owned = Owned(Female());
    auto* c = MakeDisplayed(owned, nullptr);
    ASSERT_EQ(results, 1);
    int done = 0;
    auto count = [&] { ++done; };
    // A motion asset given to the pose player, a pose to the motion player.
    c->GetPosePlayer()->ForcePlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(characters_test::Motion("motion_30001", 3001), false), count);
    c->GetMotionPlayer()->ForcePlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(characters_test::Pose("pose_20001", 2001), false), count);
    int loadedByAsset = 0;
    // With no error action given, the refusal falls through to the application-wide error.
    c->GetMotionPlayer()->LoadByAsset(characters_test::Pose("pose_20001", 2001), [&](engine::Object*) { ++loadedByAsset; }, nullptr);
    // No frame has been stepped since the three calls, so an asset of the wrong kind is refused
    // within the call itself, before any loading.
    EXPECT_EQ(ErrorTriggers(), 3);
    // A pose that is not on the server, and one whose bundle holds no clip.
    EXPECT_FALSE(Play(c, characters_test::Pose("pose_20404", 2404)));
    EXPECT_EQ(ErrorTriggers(), 4);
    EXPECT_FALSE(Play(c, characters_test::Pose("pose_29999", 2999)));
    EXPECT_EQ(ErrorTriggers(), 5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(loadedByAsset, 0);
    // A pose that failed to load does not stay behind as the current asset, and on the next line
    // the mixer has not left its idle mode.
    EXPECT_TRUE(c->GetPosePlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(c->GetMotionController()->GetMode(), MotionController::BlendMode::Idle);

    // LoadByAsset hands over the clip without playing it; its failure goes to the error action.
    engine::Object* clip = nullptr;
    c->GetMotionPlayer()->LoadByAsset(characters_test::Motion("motion_30002", 3002), [&](engine::Object* o) { clip = o; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return clip != nullptr; }));
    EXPECT_NE(dynamic_cast<engine::AnimationClip*>(clip), nullptr);
    // Loading alone already makes the asset the player's current one, even though no clip is
    // playing. An asset in this property is therefore no proof of playback.
    EXPECT_EQ(c->GetMotionPlayer()->GetReactiveProperty().Value()->GetItemId(), 3002);
    EXPECT_EQ(c->GetMotionController()->GetMode(), MotionController::BlendMode::Idle);
    int failures = 0;
    c->GetMotionPlayer()->LoadByAsset(characters_test::Motion("motion_30404", 3404), [&](engine::Object*) { ++loadedByAsset; },
                                      [&](const AssetLoadException&) { ++failures; });
    ASSERT_TRUE(RunUntil([&] { return failures > 0; }));
    // Still five: the failure went to the action passed in. The wrong-kind call near the top,
    // which passed none, did raise this count.
    EXPECT_EQ(ErrorTriggers(), 5);
    EXPECT_EQ(loadedByAsset, 0);
}

TEST_F(CharacterVrmTest, FinishedMotionReportsOnceAndPutsTheModelBack) {
    auto owned = Owned(Female());
    auto* c = MakeDisplayed(owned, nullptr);
    ASSERT_EQ(results, 1);
    int stops = 0;
    // Subscribed before playing, so that no stop can be missed.
    c->GetMotionPlayer()->OnStopMotionChanged().Subscribe([&](const engine::Unit&) { ++stops; });
    ASSERT_TRUE(Play(c, characters_test::Motion("motion_30001", 3001)));
    auto* model = c->GetCharacterObject()->GetTransform();
    // Moves and turns the model as a motion might leave it. Without this, the checks for zero
    // position and rotation would pass even if nothing were put back.
    model->SetLocalPosition({0.3f, 0, 0.2f});
    model->SetLocalEulerAngles({0, 40, 0});
    ASSERT_TRUE(app->RunUntil([&] { return stops > 0; }, 1200));
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(c->GetMotionPlayer()->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_EQ(model->LocalPosition(), glm::vec3(0.0f));
    // The angle of the rotation is compared instead of its quaternion parts, because a rotation
    // and its negated quaternion are the same turn; a small tolerance absorbs rounding.
    EXPECT_NEAR(glm::angle(model->LocalRotation()), 0.0f, 1e-5f);
    // The stop is reported before the character has to be idle again, so the return to idle is
    // awaited separately. The frames after it would expose a second report.
    ASSERT_TRUE(app->RunUntil([&] { return c->IsIdle(); }, 60));
    app->StepFrames(5);
    EXPECT_EQ(stops, 1);
}

TEST_F(CharacterVrmTest, TouchAnimationSmilesWhileItPlaysAndResetsTheFaceAtItsEnd) {
    auto owned = Owned(Female());
    Display(owned->GetCharacter());
    auto* c = MakeDisplayed(owned, nullptr);
    ASSERT_EQ(results, 1);
    auto* face = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[0].Get();
    const int happy = face->SharedMesh()->GetBlendShapeIndex("happy");
    const int neutral = face->SharedMesh()->GetBlendShapeIndex("neutral");
    // Neutral starts at 0, so the 100 found at the end must come from the face reset and not from
    // the state after loading.
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(neutral), 0.0f);

    c->PlayTouchAnimation();
    EXPECT_EQ(c->GetMotionController()->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/Touch"));
    app->StepFrames(2);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(happy), 80.0f);  // the first owned facial tagged with "smile"
    // The smile is chosen by face type, and such a facial is not recorded as the playing asset, so
    // the user's own choice of facial is not replaced by a touch.
    EXPECT_TRUE(c->GetFacePlayer()->GetReactiveProperty().Value()->IsEmpty());
    ASSERT_TRUE(app->RunUntil([&] { return c->GetMotionController()->GetStatus() == EMotionControllerStatus::END; }, 1200));
    // Smile and neutral are both checked, since a reset has to clear the old shape as well as set
    // the default one.
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(happy), 0.0f);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(neutral), 100.0f);
}

TEST_F(CharacterVrmTest, MaleDisplayedCharacterGetsTheMaleClipsWithoutFootIk) {
    auto owned = Owned(Male());
    Display(owned->GetCharacter());
    auto* c = MakeDisplayed(owned, nullptr);
    ASSERT_EQ(results, 1);
    auto* mc = c->GetMotionController();
    EXPECT_EQ(mc->GetIdlePlayable()->GetClip(), engine::Resources::Load<engine::AnimationClip>("Animations/IdleMale"));
    EXPECT_FALSE(mc->GetIdlePlayable()->GetApplyFootIK());
    c->PlayFeedInAnimation();
    EXPECT_EQ(mc->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/FeedInMale"));
    // Read without stepping a frame: the request changes the clip and the status within the call.
    EXPECT_EQ(mc->GetStatus(), EMotionControllerStatus::FADEIN_PLAY);
    EXPECT_FALSE(mc->GetSlotPlayable(1 + 1)->GetApplyFootIK());
    c->PlayTouchAnimation();
    EXPECT_EQ(mc->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/TouchMale"));
    // The idle request plays the female idle clip whatever the office.
    mc->PlayIdle();
    EXPECT_EQ(mc->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/Idle"));
}

TEST_F(CharacterVrmTest, ShowHideAndDestroy) {
    auto* c = MakeDisplayed(Owned(Female()), nullptr);
    ASSERT_EQ(results, 1);
    // A reference that turns false once the object is gone; the raw pointer must not be used after
    // the destruction.
    engine::Ref<CharacterVrm> ref(c);
    c->Hide();
    EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
    // Hiding twice must not toggle the character back to visible.
    c->Hide();
    EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
    c->Show();
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
    c->GetCharacterObject()->GetTransform()->SetLocalPosition({1, 2, 3});
    // Puts back the model inside the character, not the character's own root, which carries the
    // centre offset.
    c->InitializePosition();
    EXPECT_EQ(c->GetCharacterObject()->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    c->Destroy();
    app->StepFrames(1);
    EXPECT_FALSE(ref);
    // The character's object has left the parent as well, so nothing of it remains under the
    // viewport.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
}
