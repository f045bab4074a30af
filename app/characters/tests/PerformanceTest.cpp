// The character with the real performance player: these tests register the
// performance classes, so every character made here gets its player; they
// live in a test program of their own.
#include "CharacterFixture.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/PosePlayer.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/PropObject.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/characters/special/SpecialPlayer.h"
#include "app/frame/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

// A minimal display that loads the character itself, framed on the head, and reports it back
// through the base class.
class PerformanceViewport : public CharacterVrmDisplayBase {
public:
    void MakeCharacterVrmByDisplayCharacterVrm(std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
                                               AssetPtr preferred) override {
        // The base call must come first: it uses both arguments, and the load below moves them
        // away.
        CharacterVrmDisplayBase::MakeCharacterVrmByDisplayCharacterVrm(owned, preferred);
        // The load can finish after this viewport is gone. The reference then yields null and the
        // callback does nothing, where a captured plain pointer would dangle.
        engine::Ref<PerformanceViewport> self(this);
        CharacterVrm::MakeByDisplayCharacterVrmSelecter(
            std::move(owned), std::move(preferred), GetTransform(),
            [self](CharacterVrm* c) {
                if (auto* v = self.Get()) v->OnCharacterVrmLoaded(c);
            },
            ECenterPositionType::Head);
    }
};

class PerformanceTest : public CharacterFixture {
protected:
    // Registers the components before any character is made, then builds the scene objects, and
    // only then loads the character. The display is also published before the load begins. Later
    // code may rely on a loaded character whose player is the real one.
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::RegisterAudioComponents();
        RegisterPropComponents();
        RegisterSpecialComponents();
        auto* audioObject = engine::GameObject::Create("AudioManager");
        auto* source = audioObject->AddComponent<engine::AudioSource>();
        audioObject->AddComponent<AudioManager>()->audioSource = source;
        engine::GameObject::Create("MarkerReceiver")->AddComponent<SpecialMarkerReceiver>();
        props = engine::GameObject::Create("PropManager")->AddComponent<PropManager>();
        viewport = engine::GameObject::Create("Viewport")->AddComponent<PerformanceViewport>();
        CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(viewport);

        auto owned = Owned(Female());
        Display(owned->GetCharacter());
        viewport->MakeCharacterVrmByDisplayCharacterVrm(owned, nullptr);
        // The character arrives through a callback, so frames are run until the viewport has it.
        ASSERT_TRUE(RunUntil([&] { return viewport->GetCharacterVrm() != nullptr; }));
        c = viewport->GetCharacterVrm();
        // Keeps blinking from changing the face while its blend shape weights are being compared.
        c->GetCharacterObject()->GetGameObject()->GetComponent<EyeBlinker>()->SetEnabled(false);
        app->StepFrames(1);
        // The character hands out the player interface; the tests also need the director and the
        // performance instance, which they reach through the concrete class. Any other player
        // gives null and ends the setup.
        player = dynamic_cast<SpecialPlayer*>(c->GetSpecialPlayer());
        ASSERT_NE(player, nullptr);
    }

    void PlayPerformance() {
        // The item id 40001 given here is what the test later reads back from the player.
        auto performance = Asset::InstanceByMinimum(4, "special_40001", R"({"path":"Special/Performance_40001"})",
                                                    std::string(), std::nullopt, 40001, 40001, "", "", 0);
        c->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(performance, false), nullptr);
    }
    // Runs whole frames until the director's time reaches the mark, so it can end slightly past
    // it. It also returns when there is no director, so callers check the result they expect
    // afterwards.
    void RunTo(double seconds) {
        while (player->GetDirector() && player->GetDirector()->Time() < seconds) app->StepFrames(1);
    }
    // Reads the first face renderer only, and finds the shape by name so that its index in the
    // mesh does not matter.
    float Face(const char* shape) const {
        auto* face = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[0].Get();
        return face->GetBlendShapeWeight(face->SharedMesh()->GetBlendShapeIndex(shape));
    }

    PropManager* props = nullptr;
    PerformanceViewport* viewport = nullptr;
    CharacterVrm* c = nullptr;
    SpecialPlayer* player = nullptr;
};

}  // namespace

TEST_F(PerformanceTest, APerformanceDrivesTheCharacterAndAPoseStopsItAndTidiesUp) {
    // Gives the pose player something to lose: starting a performance must empty it.
    c->GetPosePlayer()->GetReactiveProperty().SetValue(characters_test::Pose("pose_20001", 2001));
    PlayPerformance();
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetReactiveProperty().Value()->GetItemId(), 40001);
    EXPECT_TRUE(c->GetPosePlayer()->GetReactiveProperty().Value()->IsEmpty());
    RunTo(0.6);
    PropObject* stick = props->GetProp(1);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->GetTransform()->Parent(), c->GetAnimator()->GetBoneTransform(engine::HumanBodyBones::RightHand));
    // The face marker plays the smile face type on the shown character.
    RunTo(3.1);
    EXPECT_FLOAT_EQ(Face("happy"), 80.0f);

    // Moves the model off its origin on purpose; without this the position check after the stop
    // would pass even if nothing were put back.
    c->GetCharacterObject()->GetTransform()->SetLocalPosition({0.4f, 0, 0});
    int poses = 0;
    c->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(characters_test::Pose("pose_20002", 2002), false),
                            [&] { ++poses; });
    // Stopped before the pose loads: props gone, model back, face at its default.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->GetReactiveProperty().Value()->IsEmpty());
    EXPECT_TRUE(props->GetList().empty());
    EXPECT_EQ(c->GetCharacterObject()->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(Face("happy"), 0.0f);
    EXPECT_FLOAT_EQ(Face("neutral"), 100.0f);
    ASSERT_TRUE(RunUntil([&] { return poses > 0; }));
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(PerformanceTest, DestroyingTheCharacterStopsItsPerformanceFirst) {
    PlayPerformance();
    RunTo(0.6);
    ASSERT_NE(props->GetProp(1), nullptr);
    // This reference turns false once the object is destroyed. Checking it here first makes the
    // later check mean that the object went away, not that it never existed.
    engine::Ref<engine::GameObject> performanceObject(player->GetSpecialInstance());
    ASSERT_TRUE(performanceObject);
    bool aliveAtStop = false;
    // Runs at the moment of the stop and records whether the viewport still had its character
    // then.
    player->OnStopTimeLineChanged().Subscribe([&](const engine::Unit&) { aliveAtStop = viewport->GetCharacterVrm() != nullptr; });
    int finished = 0;
    viewport->DestroyCharacterVrm([&] { ++finished; });
    // Checked before any frame runs: the stop is part of the destroy call, while the completion
    // callback and the removal of the performance object are awaited below.
    EXPECT_TRUE(aliveAtStop);
    EXPECT_TRUE(props->GetList().empty());
    ASSERT_TRUE(app->RunUntil([&] { return finished > 0; }, 10));
    EXPECT_FALSE(performanceObject);
    EXPECT_EQ(viewport->GetCharacterVrm(), nullptr);
}
