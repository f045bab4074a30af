/*
 * Runs small state graphs against a displayed character and checks what the states under test do
 * to it before the graph moves on. A test first makes the character current, through Display alone
 * or through ShowCharacter, then calls Machine, which builds a two-state graph: the state under
 * test and an arrival state that does nothing. Reaching "Arrived" is the sign that the first state
 * has finished. The character and the viewport reach the states through shared application data,
 * not through arguments, so they must be in place before the graph is loaded.
 */
#include "CharacterFixture.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/MotionController.h"
#include "app/characters/CharacterObject.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/render/Camera.h"
#include "engine/vrm/BoneCloth.h"

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

// Where the states under test lead.
class ArrivedState : public engine::State {};

// A viewport showing a loaded character, registered as the current one.
class StatesViewport : public CharacterVrmDisplayBase {
public:
    void Show(CharacterVrm* c) { OnCharacterVrmLoaded(c); }
    void Wire(engine::Camera* cam) { camera = engine::Ref<engine::Camera>(cam); }
};

class CharacterStatesTest : public CharacterFixture {
protected:
    // The class name registered here has to match the one Machine writes for state 2, and it must
    // be registered before a graph that uses it is loaded.
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::StateRegistry::Register<ArrivedState>("CharactersTestArrived");
    }

    // Builds a graph whose state 1 has class `cls` and links to state 2. `extra` adds keys to
    // state 1, such as the slots that bind a state's output to a graph variable.
    engine::StateMachine& Machine(const std::string& cls, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json state = {{"id", 1}, {"class", cls}, {"links", {{"nextState", 2}}}};
        // A key in `extra` that is already present, such as "links", replaces the whole entry and
        // would cut the way to state 2.
        state.update(extra);
        nlohmann::json graph = {{"states", {state, {{"id", 2}, {"name", "Arrived"}, {"class", "CharactersTestArrived"}}}},
                                {"variables", {{{"name", "current"}, {"type", "Character"}}}}};
        auto* go = engine::GameObject::Create("TestFSM");
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "test graph");
        return *m;
    }

    // The displayed character loaded into a viewport whose camera starts hidden.
    CharacterVrm* ShowCharacter(std::shared_ptr<Character> who) {
        auto owned = Owned(who);
        Display(who);
        auto* go = engine::GameObject::Create("Viewport");
        auto* cam = engine::GameObject::Create("Camera", go->GetTransform())->AddComponent<engine::Camera>();
        viewport = go->AddComponent<StatesViewport>();
        viewport->Wire(cam);
        // Hidden up front, so that a camera found active later must have been shown by the state.
        viewport->HideCamera();
        CharacterVrm* loaded = nullptr;
        CharacterVrm::MakeByDisplayCharacterVrmSelecter(
            owned, nullptr, go->GetTransform(), [&](CharacterVrm* c) { loaded = c; }, ECenterPositionType::Head);
        // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. A
        // failed load therefore returns null, and callers assert on the result.
        EXPECT_TRUE(RunUntil([&] { return loaded != nullptr; }));
        if (!loaded) return nullptr;
        viewport->Show(loaded);
        loaded->GetCharacterObject()->GetGameObject()->GetComponent<EyeBlinker>()->SetEnabled(false);
        CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(viewport);
        return loaded;
    }

    StatesViewport* viewport = nullptr;
};

}  // namespace

TEST_F(CharacterStatesTest, GetCurrentCharacterHandsTheDisplayedCharacterToTheGraph) {
    auto who = Female();
    Display(who);
    // Binds the slot "currentCharacter" to the variable "current", which is read back below. No
    // viewport is needed, as the displayed choice alone is enough for this state.
    auto& m = Machine("GetCurrentCharacter", {{"slots", {{"currentCharacter", "current"}}}});
    ASSERT_TRUE(app->RunUntil([&] { return m.CurrentStateName() == "Arrived"; }, 10));
    EXPECT_EQ(m.Graph()->GetVariable<std::shared_ptr<Character>>("current"), who);
    EXPECT_TRUE(app->Logs().Contains("汐見コハル"));
}

TEST_F(CharacterStatesTest, FeedInPlaysThenShowsTheCameraAfterAThirdOfASecondAndResetsTheCloth) {
    auto* c = ShowCharacter(Female());
    ASSERT_NE(c, nullptr);
    auto* cloth = c->GetCharacterObject()->GetGameObject()->AddComponent<engine::BoneCloth>();
    auto& m = Machine("PlayFeedInAnimation");
    ASSERT_TRUE(app->RunUntil([&] { return c->GetMotionController()->GetStatus() == EMotionControllerStatus::FADEIN_PLAY; }, 10));
    EXPECT_EQ(c->GetMotionController()->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/FeedIn"));
    EXPECT_FALSE(viewport->GetCamera()->GetGameObject()->ActiveSelf());
    // The zero reading is the baseline: without it, the later value could not be put down to a
    // reset made by the state.
    EXPECT_FLOAT_EQ(cloth->StabilizationLeft(), 0.0f);
    // 0.1 s later the cloth is reset and settles for a second.
    app->StepFrames(7);
    // More than 0.9 left of a one-second settling time means the reset happened less than 0.1 s
    // ago, so it did not come with the start of the clip.
    EXPECT_GT(cloth->StabilizationLeft(), 0.9f);
    EXPECT_FALSE(viewport->GetCamera()->GetGameObject()->ActiveSelf());
    EXPECT_NE(m.CurrentStateName(), "Arrived");
    // 0.3 s of game time after the state began: the camera shows and the graph moves on.
    ASSERT_TRUE(app->RunUntil([&] { return m.CurrentStateName() == "Arrived"; }, 30));
    EXPECT_TRUE(viewport->GetCamera()->GetGameObject()->ActiveSelf());
}

TEST_F(CharacterStatesTest, TouchStatePlaysTheTouchClipAndMovesOn) {
    auto* c = ShowCharacter(Male());
    ASSERT_NE(c, nullptr);
    auto& m = Machine("PlayTouchAnimation");
    ASSERT_TRUE(app->RunUntil([&] { return m.CurrentStateName() == "Arrived"; }, 10));
    // A male character is used because his touch clip differs from the default one, so the check
    // also covers the choice of clip.
    EXPECT_EQ(c->GetMotionController()->AnimationClip(), engine::Resources::Load<engine::AnimationClip>("Animations/TouchMale"));
}
