/*
 * Drives a character viewport from load to unload, and the shadow controller on its own. The
 * fixture builds a viewport object with a rotate pivot and a camera below it, loads a costume
 * through the viewport and hands the displayed character to the tests. The tests step frames by
 * hand, because a load, a release and a destroyed object are settled only in later frames. A fake
 * performance player, a counting mover and a replaced release step record their calls, so that
 * order and number can be compared. The release step is a static of the base class and outlives a
 * single test, so the test that replaces it sets it back to null at its end.
 */
#include "CharacterFixture.h"
#include "FakeSpecialPlayer.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterShadowController.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/IVrmMover.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/PropObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tasks/Awaiters.h"
#include "engine/vrm/ProjectedShadow.h"
#include "engine/vrm/SoftBone.h"
#include "engine/vrm/VrmSpringBone.h"

using namespace mirova;
using characters_test::CharacterFixture;
using characters_test::FakeSpecialPlayer;

namespace {

// A scene viewport as the home, camera and AR viewports build on the base:
// it makes the displayed character under its rotate pivot.
class TestViewport : public CharacterVrmDisplayBase {
public:
    // The base call gets copies of both pointers, as they are moved into the selecter afterwards.
    // The load callback holds a Ref instead of a bare this: it may run frames later, and once the
    // viewport is gone Get gives null and the result is dropped.
    void MakeCharacterVrmByDisplayCharacterVrm(std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned,
                                               AssetPtr preferred) override {
        CharacterVrmDisplayBase::MakeCharacterVrmByDisplayCharacterVrm(owned, preferred);
        engine::Ref<TestViewport> self(this);
        CharacterVrm::MakeByDisplayCharacterVrmSelecter(
            std::move(owned), std::move(preferred), cameraRotate.Get(),
            [self](CharacterVrm* c) {
                if (auto* v = self.Get()) v->OnCharacterVrmLoaded(c);
            },
            ECenterPositionType::Head);
    }
    // Has to run before a load, because the pivot is read from cameraRotate at the moment the load
    // starts and becomes the character's parent.
    void Wire(engine::Transform* rotate, engine::Camera* cam) {
        cameraRotate = engine::Ref<engine::Transform>(rotate);
        camera = engine::Ref<engine::Camera>(cam);
    }
};

class Mover : public engine::Component, public IVrmMover {
public:
    // Counting the calls lets a test prove that the interface it got from the viewport leads to
    // this very component.
    void ResetPosition() override { ++resets; }
    int resets = 0;
};

class ViewportTest : public CharacterFixture {
protected:
    // The camera hangs below the pivot, three units back on its z axis, so it turns with the
    // pivot. Wire runs before the first frame is stepped, so both references are in place by the
    // viewport's start step.
    void SetUp() override {
        CharacterFixture::SetUp();
        viewportObject = engine::GameObject::Create("CameraCharacterVrmDisplay");
        auto* rotate = engine::GameObject::Create("CameraRotate", viewportObject->GetTransform());
        auto* cam = engine::GameObject::Create("Camera", rotate->GetTransform());
        cam->GetTransform()->SetLocalPosition({0, 0, -3});
        camera = cam->AddComponent<engine::Camera>();
        viewport = viewportObject->AddComponent<TestViewport>();
        viewport->Wire(rotate->GetTransform(), camera);
    }

    // Starts a load and waits for a character that differs from the one shown before, so it can
    // also be used to replace a character. A wait that runs out is recorded as a failure but does
    // not stop the test; callers therefore assert that the result is not null before they use it.
    CharacterVrm* LoadCharacter() {
        auto* before = viewport->GetCharacterVrm();
        viewport->MakeCharacterVrmByDisplayCharacterVrm(Owned(Female()), nullptr);
        EXPECT_TRUE(RunUntil([&] { return viewport->GetCharacterVrm() != nullptr && viewport->GetCharacterVrm() != before; }));
        app->StepFrames(1);
        auto* c = viewport->GetCharacterVrm();
        // The blinker is switched off so that no blink changes the face weights that tests compare
        // later.
        if (c) c->GetCharacterObject()->GetGameObject()->GetComponent<EyeBlinker>()->SetEnabled(false);
        return c;
    }

    engine::GameObject* viewportObject = nullptr;
    engine::Camera* camera = nullptr;
    TestViewport* viewport = nullptr;
    // Load events heard by the subscriptions of one test; it starts at zero each time, since the
    // test framework builds a new fixture object for every test.
    int loads = 0;
};

}  // namespace

// Comparing the two addresses shows that later reads return the same stream, so a subscription
// made before the load still hears it. The one-entry list then checks both the number of events
// and their value.
TEST_F(ViewportTest, LoadCompletedStreamIsMadeOnFirstReadAndRaisedOncePerPreparedLoad) {
    auto& stream = viewport->OnLoadCompleted();
    EXPECT_EQ(&stream, &viewport->OnLoadCompleted());
    std::vector<bool> seen;
    stream.Subscribe([&](const bool& v) {
        seen.push_back(v);
        ++loads;
    });
    auto* c = LoadCharacter();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(seen, std::vector<bool>{true});
    // A late subscriber hears nothing of that load.
    int late = 0;
    viewport->OnLoadCompleted().Subscribe([&](const bool&) { ++late; });
    app->StepFrames(3);
    EXPECT_EQ(late, 0);

    // Prepared: spring bones and soft bones in the character root's space, face at its default.
    for (const auto& s : c->GetCharacterObject()->GetVRMSpringBones()) EXPECT_EQ(s->GetCenter(), c->GetTransform());
    // The blend shape is looked up by name on the mesh, so the check does not depend on the order
    // of the shapes.
    auto* face = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[0].Get();
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(face->SharedMesh()->GetBlendShapeIndex("neutral")), 100.0f);
    EXPECT_EQ(c->GetTransform()->Parent(), viewport->GetCameraRotateTransform());
    // The owned-asset lists mark the costume this viewport shows.
    ASSERT_TRUE(PlayerObtainedCharacterAssetForListViews::CostumeOfViewport);
    EXPECT_EQ(PlayerObtainedCharacterAssetForListViews::CostumeOfViewport(viewport), c->GetLoadedAsset());
    EXPECT_EQ(PlayerObtainedCharacterAssetForListViews::CostumeOfViewport(nullptr), nullptr);
}

// The subscription is made before the good load, so one counter covers both loads: the first
// raises it to 1 and the failed one must leave it there.
TEST_F(ViewportTest, FailedLoadRaisesNothingAndKeepsThePreviousCharacter) {
    viewport->OnLoadCompleted().Subscribe([&](const bool&) { ++loads; });
    auto* first = LoadCharacter();
    ASSERT_NE(first, nullptr);
    auto bad = std::make_shared<Character>(9, "x", OfficeType(1), "", 0, 0, 0, 0, 0, 0,
                                           std::vector<AssetPtr>{characters_test::Costume("vrm_0404_01", 9)},
                                           std::nullopt);
    viewport->MakeCharacterVrmByDisplayCharacterVrm(Owned(bad), nullptr);
    // An error trigger marks the end of the failed load. The three frames after it give a wrongly
    // raised event time to show up.
    ASSERT_TRUE(RunUntil([&] { return ErrorTriggers() > 0; }));
    app->StepFrames(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(viewport->GetCharacterVrm(), first);
}

// The first viewport has no mover and must report none. The mover of the second is added before
// any frame is stepped, so it is there when the start step looks for it.
TEST_F(ViewportTest, StartStepFindsTheCameraDistanceAndTheMover) {
    app->StepFrames(1);
    EXPECT_EQ(viewport->GetCameraDistanceTransform(), camera->GetTransform());
    EXPECT_EQ(viewport->GetCamera(), camera);
    EXPECT_FALSE(viewport->HasVrmMover());
    EXPECT_EQ(viewport->GetVrmMover(), nullptr);
    EXPECT_EQ(CharacterVrmDisplayBase::Instance(false), viewport);

    // A second viewport with a mover on its own object.
    engine::DestroyImmediate(viewportObject);
    auto* other = engine::GameObject::Create("ARCharacterVrmDisplay");
    auto* mover = other->AddComponent<Mover>();
    auto* second = other->AddComponent<TestViewport>();
    app->StepFrames(1);
    ASSERT_TRUE(second->HasVrmMover());
    second->GetVrmMover()->ResetPosition();
    EXPECT_EQ(mover->resets, 1);
}

// Hide switches off the viewport's own object, which makes the character below it inactive without
// unloading it: the same pointer is there after Show. The camera and the character are both
// children of the pivot, so HideCamera leaves the character active.
TEST_F(ViewportTest, HideShowAndCamera) {
    auto* c = LoadCharacter();
    ASSERT_NE(c, nullptr);
    viewport->Hide();
    EXPECT_FALSE(viewportObject->ActiveSelf());
    EXPECT_FALSE(c->GetGameObject()->ActiveInHierarchy());
    viewport->Show();
    EXPECT_TRUE(c->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(viewport->GetCharacterVrm(), c);
    viewport->HideCamera();
    EXPECT_FALSE(camera->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(c->GetGameObject()->ActiveInHierarchy());
    viewport->ShowCamera();
    EXPECT_TRUE(camera->GetGameObject()->ActiveSelf());
}

// Follows one unload through its frames: the performance stops inside the call itself while its
// object is still alive, the character is gone one frame later, and the callback comes only when
// the release task has finished.
TEST_F(ViewportTest, DestroyStopsThePerformanceFirstThenCallsBackAfterTheRelease) {
    auto* c = LoadCharacter();
    ASSERT_NE(c, nullptr);
    auto* special = c->GetGameObject()->AddComponent<FakeSpecialPlayer>();
    // The bare pointer must not be used once the character is destroyed; the Ref turns empty and
    // can still be asked.
    engine::Ref<CharacterVrm> ref(c);
    std::vector<std::string> order;
    // The wait of one frame between the two entries makes the order telling: a callback that did
    // not wait for the release would land between them.
    CharacterVrmDisplayBase::UnloadUnusedAssets = [&order]() -> engine::Task<> {
        order.push_back("release");
        co_await engine::NextFrame();
        order.push_back("released");
    };
    int finished = 0;
    viewport->DestroyCharacterVrm([&] {
        order.push_back("finished");
        ++finished;
    });
    EXPECT_EQ(special->calls, std::vector<std::string>{"stop"});
    EXPECT_EQ(special->stoppedWhileAlive, std::vector<bool>{true});
    EXPECT_EQ(finished, 0);
    app->StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(finished, 0);
    ASSERT_TRUE(app->RunUntil([&] { return finished > 0; }, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"release", "released", "finished"}));
    // Further frames would reveal a callback that is raised twice.
    app->StepFrames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(viewport->GetCharacterVrm(), nullptr);

    // Again, with nothing shown: still released and called back; a missing callback is fine.
    viewport->DestroyCharacterVrm([&] { ++finished; });
    viewport->DestroyCharacterVrm(nullptr);
    ASSERT_TRUE(app->RunUntil([&] { return finished > 1; }, 10));
    app->StepFrames(3);
    // One call from the first unload and one from the second make 2; the unload with a null
    // callback adds nothing.
    EXPECT_EQ(finished, 2);

    // A failing release ends the unload without the callback.
    CharacterVrmDisplayBase::UnloadUnusedAssets = []() -> engine::Task<> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine, so
        // the exception arises inside the task and not in the call that creates it.
        throw std::runtime_error("release failed");
        co_return;
    };
    viewport->DestroyCharacterVrm([&] { ++finished; });
    app->StepFrames(5);
    EXPECT_EQ(finished, 2);
    CharacterVrmDisplayBase::UnloadUnusedAssets = nullptr;
}

// No frame is stepped between the two calls. The second must not stop the performance again, yet
// both callbacks are owed, so the count reaches 2.
TEST_F(ViewportTest, SecondDestroyInTheSameFrameSkipsTheCharacter) {
    auto* c = LoadCharacter();
    ASSERT_NE(c, nullptr);
    auto* special = c->GetGameObject()->AddComponent<FakeSpecialPlayer>();
    int finished = 0;
    viewport->DestroyCharacterVrm([&] { ++finished; });
    viewport->DestroyCharacterVrm([&] { ++finished; });
    EXPECT_EQ(special->calls.size(), 1u);
    ASSERT_TRUE(app->RunUntil([&] { return finished == 2; }, 10));
}

// Plays a performance, then a facial over it, and checks what the interruption undoes: the model's
// offset, the props and the player's own state.
TEST_F(ViewportTest, PerformancePlayerIsResetBeforeOtherKindsAndItsStopPutsTheCharacterBack) {
    auto* c = LoadCharacter();
    ASSERT_NE(c, nullptr);
    auto* special = c->GetGameObject()->AddComponent<FakeSpecialPlayer>();
    app->StepFrames(1);
    // A prop the performance showed.
    auto* props = engine::GameObject::Create("PropManager")->AddComponent<PropManager>();
    auto* prop = engine::GameObject::Create("Lightstick")->AddComponent<PropObject>();
    // Kept to see whether the prop object itself is destroyed, not merely taken off the manager's
    // list.
    engine::Ref<PropObject> propRef(prop);
    props->AddProp(PropData(1, "Lightstick", 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, false), prop);
    auto performance = Asset::InstanceByMinimum(4, "special_40001", R"({"path":"Special/Performance_40001"})",
                                                std::string(), std::nullopt, 4001, 4001, "", "", 0);
    int completions = 0;
    c->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(performance, false), [&] { ++completions; });
    EXPECT_EQ(special->calls, std::vector<std::string>{"play"});
    // Moves the model off its origin by hand, as a performance might, so that the return to zero
    // below can be seen.
    c->GetCharacterObject()->GetTransform()->SetLocalPosition({0.5f, 0, 0});
    // A facial stops the performance first; the stop puts the model back, resets the face, clears props.
    c->PlayByCharacterAsset(PlayerObtainedCharacterAssetForListView(OwnedAssets()[5], false), [&] { ++completions; });
    EXPECT_EQ(special->calls, (std::vector<std::string>{"play", "reset", "stop"}));
    EXPECT_EQ(c->GetCharacterObject()->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    // The list is empty at once, whereas the prop object is checked only after a stepped frame.
    EXPECT_TRUE(props->GetList().empty());
    app->StepFrames(1);
    EXPECT_FALSE(propRef);
    EXPECT_EQ(completions, 1);  // the facial's
    EXPECT_EQ(c->GetFacePlayer()->GetReactiveProperty().Value()->GetItemId(), 7002);
    // What performances and props reach the character by.
    EXPECT_EQ(viewport->GetPropCharacter(), static_cast<IPropCharacter*>(c));
    EXPECT_EQ(c->GetPropBoneAnimator(), c->GetAnimator());
    EXPECT_EQ(c->GetSpecialAnimator(), c->GetAnimator());
    EXPECT_EQ(c->GetPropRootTransform(), c->GetTransform());
    c->PlaySpecialFaceType(FaceType::FACE_TYPE_ANGRY);
    auto* face = c->GetCharacterObject()->GetFaceSkinnedMeshRenderer()[0].Get();
    // The special path puts the angry shape at 60, unlike the 100 that the neutral shape has after
    // a load.
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(face->SharedMesh()->GetBlendShapeIndex("angry")), 60.0f);
}

// Works without the fixture, so it makes its own headless app before creating objects. The Prepare
// calls build on each other: each starts from the switches the previous one left.
TEST(CharacterShadowController, PrepareSwitchesTheShadowObjects) {
    engine::testing::HeadlessApp app;
    auto* character = engine::GameObject::Create("Character");
    auto* blob = engine::GameObject::Create("Blob", character->GetTransform())->AddComponent<engine::ProjectedShadow>();
    auto* soft = engine::GameObject::Create("Soft", character->GetTransform())->AddComponent<engine::ProjectedShadow>();
    auto* controller = character->AddComponent<CharacterShadowController>();
    controller->blobShadowObject = engine::Ref<engine::ProjectedShadow>(blob);
    controller->softShadowObject = engine::Ref<engine::ProjectedShadow>(soft);

    controller->Prepare(character, CharacterShadowType::InstanceForBlob());
    EXPECT_TRUE(blob->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(soft->GetGameObject()->ActiveSelf());
    EXPECT_EQ(blob->GetTarget(), character->GetTransform());
    controller->Prepare(character, CharacterShadowType::InstanceForSoftShadow());
    EXPECT_FALSE(blob->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(soft->GetGameObject()->ActiveSelf());
    EXPECT_EQ(soft->GetTarget(), character->GetTransform());
    // The soft shadow is already on from the call before, so this shows that the value 7 does not
    // switch it off.
    controller->Prepare(character, CharacterShadowType(7));
    EXPECT_TRUE(soft->GetGameObject()->ActiveSelf());
    // The target is cleared by hand first; that it is still null after Prepare shows that the kind
    // without a shadow sets no target.
    soft->SetTarget(nullptr);
    controller->Prepare(character, CharacterShadowType::InstanceForNone());
    EXPECT_FALSE(blob->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(soft->GetGameObject()->ActiveSelf());
    EXPECT_EQ(soft->GetTarget(), nullptr);
    EXPECT_TRUE(CharacterShadowType(2).HasShadow());
    EXPECT_FALSE(CharacterShadowType::InstanceForNone().HasShadow());
}
