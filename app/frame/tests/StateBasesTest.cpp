/*
 * Drives the state base classes, the error sender and the message generator through small JSON
 * graphs in a headless app, so each test controls every frame. Tests build a machine, step frames,
 * send triggers and read the current state's name. The timing they rely on is that a trigger moves
 * the graph at once, while a state's own request is refused in the frame the state was entered. A
 * visit begins on a later frame than the trigger that entered it. State objects live as long as
 * their graph, so flags and counters carry over from one visit to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/frame/BoolStateBehaviour.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/FsmBehaviour.h"
#include "app/frame/GenerateErrorMessageByErrorCode.h"
#include "app/frame/NextState.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;
using nlohmann::json;

namespace {

// Does its work asynchronously: moves on only when told, or at once.
class TestSingle : public SingleStateBehaviour {
public:
    bool moveOnBegin = false;
    bool requestOnEnd = false;
    // Counts visits that began, not entries: a visit left in the frame it was entered adds
    // nothing.
    int begins = 0;
    // The names given here are the keys a graph may use in a state's "fields" object; RetryGraph
    // sets requestOnEnd that way.
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("moveOnBegin", moveOnBegin);
        v.Field("requestOnEnd", requestOnEnd);
    }
    void OnStateBegin() override {
        ++begins;
        if (moveOnBegin) TransitionNextState();
    }
    // Asks to move on while the state is already being left, which is the case the end-hook test
    // needs.
    void OnEnd() override {
        if (requestOnEnd) TransitionNextState();
    }
};

// Overrides nothing and so requests nothing: a graph that reaches it stays there until a trigger
// moves it.
class TestWait : public engine::State {};

class TestBool : public BoolStateBehaviour {};

// The app member is built before SetUp and destroyed after TearDown, so both run with a live app.
class StateBasesTest : public ::testing::Test {
protected:
    // The names registered here are the ones graphs give as "class", so this has to come before a
    // test loads its graph. CommonDataProvider is reset before and after each test, so error
    // messages queued by one test cannot be dequeued by another.
    void SetUp() override {
        engine::RegisterFsmComponents();
        RegisterFrameComponents();
        engine::StateRegistry::Register<TestSingle>("TestSingle");
        engine::StateRegistry::Register<TestWait>("TestWait");
        engine::StateRegistry::Register<TestBool>("TestBool");
        CommonDataProvider::ResetInstanceForTests();
    }
    void TearDown() override { CommonDataProvider::ResetInstanceForTests(); }

    // Steps no frame itself, so tests step one before they expect the first state. The component
    // belongs to the new object, and the reference is valid only while that object lives.
    engine::StateMachine& Machine(const json& graph, const std::string& name = "TestFSM") {
        auto* go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "inline graph");
        return *m;
    }
    template <class T>
    T& StateNamed(engine::StateMachine& m, std::string_view name) {
        // A missing state and a state of another class both give null here, and both end in the
        // exception, which fails the test instead of letting it use a null reference.
        auto* s = dynamic_cast<T*>(m.Graph()->FindState(name));
        if (!s) throw std::runtime_error("no state " + std::string(name));
        return *s;
    }

    engine::testing::HeadlessApp app;
};

// Idle -go-> Work -next-> Done; "away" leads to Other, "back" to Work.
json RetryGraph(bool requestOnEnd = false) {
    // The literal is cut in two so that the flag is spliced in as a JSON true or false. "go" and
    // "back" both lead to id 2, which lets a test visit the same Work object twice.
    return json::parse(R"({
      "states": [
        {"id": 1, "name": "Idle", "class": "TestWait"},
        {"id": 2, "name": "Work", "class": "TestSingle", "links": {"nextState": 3},
         "fields": {"requestOnEnd": )" +
                       std::string(requestOnEnd ? "true" : "false") + R"(}},
        {"id": 3, "name": "Done", "class": "TestWait"},
        {"id": 4, "name": "Other", "class": "TestWait"}
      ],
      "triggers": {"go": 2, "away": 4, "back": 2}
    })");
}

TEST_F(StateBasesTest, ARefusedTransitionIsRetriedUntilAccepted) {
    auto& m = Machine(RetryGraph());
    app.StepFrames(1);
    ASSERT_EQ(m.CurrentStateName(), "Idle");
    ASSERT_TRUE(m.SendTrigger("go"));
    auto& work = StateNamed<TestSingle>(m, "Work");
    // In the frame it was entered the graph has taken its transition: refused.
    work.TransitionNextState();
    EXPECT_TRUE(work.isTransitionFail);
    EXPECT_EQ(m.CurrentStateName(), "Work");
    app.StepFrames(1);  // begins; the per-frame retry is accepted
    EXPECT_EQ(m.CurrentStateName(), "Done");
    EXPECT_FALSE(work.isTransitionFail);
    // The retry moved Work on during its only visit; it did not begin it a second time.
    EXPECT_EQ(work.begins, 1);
}

TEST_F(StateBasesTest, ARequestFromOutsideTheCurrentVisitNeverMovesALaterOne) {
    auto& m = Machine(RetryGraph());
    app.StepFrames(1);
    m.SendTrigger("go");
    // Two frames are enough for Work to begin, which the count below confirms before the visit is
    // ended.
    app.StepFrames(2);
    auto& work = StateNamed<TestSingle>(m, "Work");
    ASSERT_EQ(work.begins, 1);
    m.SendTrigger("away");
    app.StepFrames(1);
    ASSERT_EQ(m.CurrentStateName(), "Other");
    // A handler of the earlier visit asks while another state is current.
    work.TransitionNextState();
    // A request made while another state is current is dropped, not flagged for retry; a flag set
    // here would move the next visit on.
    EXPECT_FALSE(work.isTransitionFail);
    m.SendTrigger("back");
    // Five frames give a wrongly kept request ample time to be retried: Work would then have gone
    // on to Done.
    app.StepFrames(5);
    EXPECT_EQ(m.CurrentStateName(), "Work") << m.Dump();
    EXPECT_EQ(work.begins, 2);
}

TEST_F(StateBasesTest, ARequestWhileTheStateIsBeingLeftIsNotKeptForItsNextVisit) {
    auto& m = Machine(RetryGraph(/*requestOnEnd=*/true));
    app.StepFrames(1);
    m.SendTrigger("go");
    // Work has to have begun before "away" is sent, since a visit that never began gets no end
    // hook and would not make the request.
    app.StepFrames(2);
    m.SendTrigger("away");  // Work's end hook asks to move on: refused
    auto& work = StateNamed<TestSingle>(m, "Work");
    EXPECT_FALSE(work.isTransitionFail);
    app.StepFrames(1);
    m.SendTrigger("back");
    app.StepFrames(5);
    EXPECT_EQ(m.CurrentStateName(), "Work");
}

TEST_F(StateBasesTest, ARefusalOfAVisitLeftBeforeItBeganIsNotKeptForTheNextVisit) {
    auto& m = Machine(RetryGraph());
    app.StepFrames(1);
    m.SendTrigger("go");
    auto& work = StateNamed<TestSingle>(m, "Work");
    work.TransitionNextState();  // refused in the frame it was entered: kept for retrying
    ASSERT_TRUE(work.isTransitionFail);
    m.SendTrigger("away");  // left before it began: no end hook runs
    app.StepFrames(1);
    ASSERT_EQ(m.CurrentStateName(), "Other");
    m.SendTrigger("back");
    app.StepFrames(5);
    EXPECT_EQ(m.CurrentStateName(), "Work") << "the earlier visit's refusal must not move this one on\n"
                                            << m.Dump();
    // The flag was true before "away", so entering or leaving the state must have cleared it, even
    // though no end hook ran.
    EXPECT_FALSE(work.isTransitionFail);
}

TEST_F(StateBasesTest, BoolStateFollowsTheLinkOfItsFlagOnce) {
    const json graph = json::parse(R"({
      "states": [
        {"id": 1, "name": "Ask", "class": "TestBool", "links": {"trueToState": 2, "falseToState": 3}},
        {"id": 2, "name": "Yes", "class": "TestWait"},
        {"id": 3, "name": "No", "class": "TestWait"}
      ],
      "triggers": {"again": 1}
    })");
    // Each flag gets its own machine: true goes by trueToState to id 2, "Yes", and false by
    // falseToState to id 3, "No".
    for (bool flag : {true, false}) {
        auto& m = Machine(graph, flag ? "TrueFSM" : "FalseFSM");
        app.StepFrames(1);
        auto& ask = StateNamed<TestBool>(m, "Ask");
        ask.TransitionNextState(flag);
        EXPECT_EQ(m.CurrentStateName(), flag ? "Yes" : "No");
        // A refused request is not retried.
        m.SendTrigger("again");
        // The trigger entered Ask in this same frame, so the request is refused. Unlike Work in
        // the retry test, Ask is still current three frames later.
        ask.TransitionNextState(flag);
        app.StepFrames(3);
        EXPECT_EQ(m.CurrentStateName(), "Ask");
    }
}

TEST_F(StateBasesTest, NextStateMovesOnWhenTheRequestNamesIt) {
    const json graph = json::parse(R"({
      "states": [
        {"id": 1, "name": "First", "class": "NextState", "links": {"nextState": 2}},
        {"id": 2, "name": "WaitForA", "class": "NextState", "fields": {"stateName": "A"}, "links": {"nextState": 3}},
        {"id": 3, "name": "Done", "class": "TestWait"}
      ],
      "triggers": {"again": 2}
    })");
    // FsmBehaviour sits on the same object as the machine; the request made through it is what the
    // NextState states compare with their stateName.
    auto* go = engine::GameObject::Create("NamedFSM");
    auto* fsm = go->AddComponent<FsmBehaviour>();
    auto* m = go->AddComponent<engine::StateMachine>();
    m->LoadGraph(graph, "inline graph");
    app.StepFrames(2);  // First has an empty name: it moves on without any request
    EXPECT_EQ(m->CurrentStateName(), "WaitForA");
    app.StepFrames(3);
    EXPECT_EQ(m->CurrentStateName(), "WaitForA");
    // "B" does not match the stateName "A", so the state keeps waiting.
    fsm->GotoState("B");
    app.StepFrames(3);
    EXPECT_EQ(m->CurrentStateName(), "WaitForA");
    fsm->GotoState("A");
    // The request counts as open until a state has acted on it; one frame later the same call
    // gives true.
    EXPECT_FALSE(fsm->GetCalledStateName().ExecutedOrStillTransition());
    app.StepFrames(1);
    EXPECT_EQ(m->CurrentStateName(), "Done");
    EXPECT_TRUE(fsm->GetCalledStateName().ExecutedOrStillTransition());
    // The request is not consumed: a later visit moves on as well.
    m->SendTrigger("again");
    app.StepFrames(2);
    EXPECT_EQ(m->CurrentStateName(), "Done");
}

TEST_F(StateBasesTest, NextStateWithoutFsmBehaviourStays) {
    auto& m = Machine(json::parse(R"({"states": [
        {"id": 1, "name": "Stay", "class": "NextState", "links": {"nextState": 2}},
        {"id": 2, "name": "Done", "class": "TestWait"}]})"));
    // First, in the test above, also had an empty name and moved on at once. The difference here
    // is that the object has no FsmBehaviour.
    app.StepFrames(4);
    EXPECT_EQ(m.CurrentStateName(), "Stay");
}

TEST_F(StateBasesTest, ErrorStateSenderIsResidentAndRemadeOnceDestroyed) {
    auto& a = ErrorStateSender::Instance();
    EXPECT_EQ(&a, &ErrorStateSender::Instance());
    EXPECT_EQ(a.GetGameObject()->Name(), "ErrorStateSender");
    // This machine is an ordinary scene object, so the load below destroys it while the sender
    // survives.
    auto& m =
        Machine(json::parse(R"({"states": [{"id": 1, "name": "Idle", "class": "TestWait"}]})"), "MainFSM");
    a.SetTargetStateMachine(&m);
    // Any scene will do; the app's own scenes need more than this module registers.
    engine::Resources::AddRoot(MIROVA_TEST_DATA_DIR);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    // Drops the test data root again, so that later lookups do not find it.
    engine::Resources::ResetRoots();
    EXPECT_EQ(&ErrorStateSender::Instance(), &a);   // survived the scene load
    EXPECT_EQ(a.GetTargetStateMachine(), nullptr);  // its target did not

    // From here on `a` refers to a destroyed object and must not be used; the next Instance call
    // makes a new sender.
    engine::DestroyImmediate(a.GetGameObject());
    auto& b = ErrorStateSender::Instance();
    EXPECT_EQ(b.GetTargetStateMachine(), nullptr);
    b.SendMessageError();  // no target: dropped with a warning
    EXPECT_TRUE(app.Logs().Contains("no target graph for the trigger \"error\""));
}

TEST_F(StateBasesTest, ErrorTriggersReachTheTargetGraph) {
    auto& m = Machine(json::parse(R"({
      "states": [
        {"id": 1, "name": "Idle", "class": "TestWait"},
        {"id": 2, "name": "ShowError", "class": "TestWait"},
        {"id": 3, "name": "Update", "class": "TestWait"},
        {"id": 4, "name": "Title", "class": "TestWait"}
      ],
      "triggers": {"error": 2, "needUpdate": 3, "toTitle": 4}
    })"),
                      "MainFSM");
    app.StepFrames(1);
    // The target has to be set before Send, because a trigger without a target is dropped.
    ErrorStateSender::Instance().SetTargetStateMachine(&m);

    // Send has two effects, checked in turn: the graph moves by "error", and a message with the
    // same code waits in the queue.
    GenerateErrorMessageByErrorCode::Send(ErrorCode::WebRequestNetworkError);
    EXPECT_EQ(m.CurrentStateName(), "ShowError");
    auto queued = CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
    EXPECT_EQ(queued.GetErrorCode(), ErrorCode::WebRequestNetworkError);
    EXPECT_EQ(queued.GetTitle(), "エラー");

    // No frame is stepped between these triggers, yet each one moves the graph at once; the
    // refusal in the frame of entry applies to a state's own request.
    ErrorStateSender::Instance().ToNeedUpdate();
    EXPECT_EQ(m.CurrentStateName(), "Update");
    ErrorStateSender::Instance().ToTitle();
    EXPECT_EQ(m.CurrentStateName(), "Title");
}

TEST_F(StateBasesTest, MessagesByCode) {
    // The status code is padded to four digits, so Ok appears as 0000.
    auto normal = GenerateErrorMessageByErrorCode::MakeErrorMessage(ErrorCode::Ok);
    EXPECT_EQ(normal.GetMessage(), "不明なエラーが発生しました\nステータスコード:0000");
    // The sub code follows the main code after a hyphen: 1002 and "24101-404" give
    // "1002-24101-404".
    auto http = GenerateErrorMessageByErrorCode::MakeErrorMessage(
        ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString("24101-404"));
    EXPECT_EQ(http.GetMessage(),
              "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。\nステータスコード:"
              "1002-24101-404");
    EXPECT_EQ(http.GetDialogueButtonData().GetButtonName(), "閉じる");
    // Only the queue is checked here: this test sets no target graph for the sender.
    GenerateErrorMessageByErrorCode::GenerateAndEnqueue(ErrorCode::Unknown);
    EXPECT_EQ(CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage().GetMessage(),
              "エラーが発生しました。\nステータスコード:9999");
}

}  // namespace
