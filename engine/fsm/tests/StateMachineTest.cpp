/*
 * Steps state graphs frame by frame in a headless app and checks which state is current, which
 * hooks ran and in what order. Most tests create a machine, step one frame so that it starts, then
 * follow links or send triggers by hand and step again. Hooks append to the shared Events() list,
 * which makes order across states, graphs and components visible. The timing rules behind most
 * expected values are that a graph follows one link per frame, that an entered state begins in a
 * later frame, and that triggers are exempt from the one-per-frame limit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestStates.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using namespace fsmtest;

namespace {

const std::string kContent = std::string(MIROVA_TEST_DATA_DIR) + "/content";

// Records where component updates fall relative to the graphs'.
class UpdateRecorder : public Component {
public:
    void Update() override { Events().push_back("component:update"); }
    void LateUpdate() override { Events().push_back("component:late"); }
};

// The state-side counterpart of UpdateRecorder. Both write to the same list, so the interleaving
// of components and graphs can be read from it directly.
class OrderState : public State {
public:
    void OnStateUpdate() override { Events().push_back("state:update"); }
    void OnStateLateUpdate() override { Events().push_back("state:late"); }
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestStates();
        // Registered here and not in RegisterTestStates because the class is local to these tests.
        // It must happen before a graph naming "Order" is loaded.
        StateRegistry::Register<OrderState>("Order");
        ComponentRegistry::Register<UpdateRecorder>("UpdateRecorder");
        Events().clear();
    }

    // Creates an object with a machine that will read the given file when it starts. Graph() is
    // null until a frame has been stepped, so tests step before they look up states. The object's
    // name matters too: it appears in history records, dumps and graph paths.
    StateMachine& Machine(const std::string& graphFile, const std::string& objectName = "TestFSM") {
        auto* go = GameObject::Create(objectName);
        auto* m = go->AddComponent<StateMachine>();
        m->SetGraphPath(graphFile);
        return *m;
    }

    // Finds a state by name and casts it to T. A wrong name and a wrong class both give null from
    // StateAs, and the throw then ends the test with the name instead of letting it go on with a
    // null state. The graph must already be loaded, since StateAs reads through Graph().
    template <class T>
    T& Get(StateMachine& m, std::string_view state) {
        T* s = StateAs<T>(m, state);
        if (!s) throw std::runtime_error("no state " + std::string(state));
        return *s;
    }

    engine::testing::HeadlessApp app{1.0 / 60.0, kContent};
};

TEST_F(StateMachineTest, ChainMovesOnOneStatePerFrame) {
    auto& m = Machine("graphs/Chain");
    EXPECT_EQ(m.CurrentStateName(), "");  // nothing runs before the component starts
    // Each entry is the state after one more frame: A begins and moves to B in frame 1, B to C in
    // frame 2, C to D in frame 3. The second D shows that the chain stays at its last state.
    const char* expected[] = {"B", "C", "D", "D"};
    for (const char* name : expected) {
        app.StepFrames(1);
        EXPECT_EQ(m.CurrentStateName(), name) << "at frame " << Time::FrameCount();
    }
    // "begin:D" comes without "end:D" because D is still running. Each end is recorded before the
    // next state's begin, so two states never overlap.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin:A", "end:A", "begin:B", "end:B", "begin:C", "end:C",
                                                  "begin:D"}));
    // A StepState counts a refusal when its request is turned down. Zero means each move was
    // accepted at the first request, made from the state's own begin.
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(Get<StepState>(m, name).refusals, 0) << name;
}

TEST_F(StateMachineTest, GraphsRunAfterComponentsAndLateAfterTheirLateUpdate) {
    auto* go = GameObject::Create("Ordered");
    go->AddComponent<UpdateRecorder>();
    auto* m = go->AddComponent<StateMachine>();
    m->LoadGraph(nlohmann::json::parse(R"({"states": [{"id": 1, "class": "Order"}]})"), "inline order graph");
    app.StepFrames(2);
    // Two frames give the same four entries twice. State updates come between the component
    // updates and the late updates, so a state sees what components did in this frame.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"component:update", "state:update", "component:late", "state:late",
                                        "component:update", "state:update", "component:late", "state:late"}));
}

TEST_F(StateMachineTest, RefusedTransitionIsRetriedAndTakenLater) {
    auto& m = Machine("graphs/Retry");
    app.StepFrames(1);
    ASSERT_EQ(m.CurrentStateName(), "Idle");
    // The trigger moves the graph at once, without waiting for a frame, so Retry is already
    // current but hasn't begun when the next lines use it.
    ASSERT_TRUE(m.SendTrigger("go"));
    auto& retry = Get<StepState>(m, "Retry");
    // A button callback in the frame the state was entered: the graph has
    // already taken this frame's transition.
    retry.TransitionNextState();
    EXPECT_TRUE(retry.isTransitionFail);
    EXPECT_EQ(m.CurrentStateName(), "Retry");
    app.StepFrames(1);  // begins, and its per-frame retry is taken
    EXPECT_EQ(m.CurrentStateName(), "Done");
    EXPECT_FALSE(retry.isTransitionFail);
    // Only the call made by hand was turned down. The flag it left behind is what made the
    // per-frame update ask again, and the accepted request cleared it.
    EXPECT_EQ(retry.refusals, 1);
}

TEST_F(StateMachineTest, TransitionOfAStateThatIsNotCurrentIsIgnored) {
    auto& m = Machine("graphs/Triggers");
    app.StepFrames(1);
    auto& a = Get<WaitState>(m, "A");
    auto& b = Get<WaitState>(m, "B");
    EXPECT_FALSE(b.Transition(b.next));  // B is not current
    EXPECT_EQ(m.CurrentStateName(), "A");
    // Being the current state isn't enough: the link must also belong to the state that asks.
    EXPECT_FALSE(a.Transition(b.next));  // nor may A follow B's link
    EXPECT_EQ(m.CurrentStateName(), "A");
    EXPECT_TRUE(a.Transition(a.next));
    EXPECT_EQ(m.CurrentStateName(), "B");
    EXPECT_FALSE(b.Transition(b.next));  // current, but entered this frame and not begun
    // B begins in this frame, so from here on it is running and A's request below fails only
    // because A is no longer current.
    app.StepFrames(1);
    EXPECT_FALSE(a.Transition(a.next));  // A was left
    EXPECT_EQ(m.CurrentStateName(), "B");
    EXPECT_TRUE(b.IsRunning());
    EXPECT_FALSE(a.IsRunning());
}

TEST_F(StateMachineTest, TriggerIsTakenFromAnyState) {
    struct Case {
        int linksFollowed;  // A -> B -> C
        const char* from;
    };
    // Each round uses its own object (FSMA, FSMB, FSMC), because machines from earlier rounds are
    // still alive and keep running in the same app.
    for (Case c : {Case{0, "A"}, Case{1, "B"}, Case{2, "C"}}) {
        auto& m = Machine("graphs/Triggers", std::string("FSM") + c.from);
        app.StepFrames(1);
        for (int i = 0; i < c.linksFollowed; ++i) {
            // The current state is fetched anew in each round, since following a link makes
            // another state current.
            auto& s = *dynamic_cast<WaitState*>(m.Graph()->CurrentState());
            ASSERT_TRUE(s.Transition(s.next));
            // A state can't follow a link in the frame it was entered, so each move needs a frame
            // of its own. Reaching C takes two moves and two frames.
            app.StepFrames(1);
        }
        ASSERT_EQ(m.CurrentStateName(), c.from);
        // In the last round C is already current, so this also checks that a trigger leading to
        // the current state counts as handled.
        EXPECT_TRUE(m.SendTrigger("toC")) << c.from;
        EXPECT_EQ(m.CurrentStateName(), "C") << c.from;
        app.StepFrames(1);
        EXPECT_TRUE(m.SendTrigger("home")) << c.from;
        EXPECT_EQ(m.CurrentStateName(), "A") << c.from;
    }
}

TEST_F(StateMachineTest, TriggerAfterThisFrameTransitionIsStillTakenAndTheSkippedStateNeverRuns) {
    auto& m = Machine("graphs/Triggers");
    app.StepFrames(1);
    auto& a = Get<WaitState>(m, "A");
    ASSERT_TRUE(a.Transition(a.next));  // into B, this frame
    // The link to B has used up this frame's transition, yet the trigger is accepted: the limit
    // applies to links only.
    EXPECT_TRUE(m.SendTrigger("toC"));
    EXPECT_EQ(m.CurrentStateName(), "C");
    app.StepFrames(1);
    // B has neither a begin nor an end. A state that is left before it began gets no end hook, so
    // begins and ends stay paired.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin:A", "end:A", "begin:C"}));
    EXPECT_EQ(Get<WaitState>(m, "B").updates, 0);
}

TEST_F(StateMachineTest, UnhandledTriggerChangesNothingAndIsRecorded) {
    auto& m = Machine("graphs/Triggers");
    app.StepFrames(1);
    EXPECT_FALSE(m.SendTrigger("noSuchTrigger"));
    EXPECT_EQ(m.CurrentStateName(), "A");
    EXPECT_TRUE(app.Logs().Contains("noSuchTrigger"));
    ASSERT_FALSE(m.History().empty());
    // The failed trigger is kept in the history as well as in the log, so a dump can show it
    // later.
    EXPECT_EQ(m.History().back().kind, GraphRecord::Kind::UnhandledTrigger);
}

TEST_F(StateMachineTest, TriggerFromInsideANestedGraphReachesTheOutermostGraph) {
    auto& m = Machine("graphs/Nested", "HomeFSM");
    app.StepFrames(1);
    auto& top = Get<WaitState>(m, "Top");
    ASSERT_TRUE(top.Transition(top.next));
    app.StepFrames(1);  // Menu begins and its nested graph starts in the same update
    // The path joins the host state and the nested graph's current state, which shows how deep the
    // machine is. CurrentStateName() alone would not.
    EXPECT_EQ(m.CurrentStatePath(), "Menu/Inner");
    StateGraph* menu = m.Graph()->FindState("Menu")->NestedGraph();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Parent(), m.Graph());
    EXPECT_EQ(&menu->Outermost(), m.Graph());
    auto& inner = *dynamic_cast<WaitState*>(menu->FindState("Inner"));
    ASSERT_TRUE(inner.Transition(inner.next));
    app.StepFrames(1);  // Sender begins and sends "pushHomeMenu", which the nested graph also handles
    auto& sender = *dynamic_cast<SendTriggerState*>(menu->FindState("Sender"));
    EXPECT_TRUE(sender.lastHandled);
    // Both graphs handle this trigger. Had the nested one taken it, the path would still start
    // with "Menu/"; plain "Home" shows that the outermost graph is asked first.
    EXPECT_EQ(m.CurrentStatePath(), "Home");
    EXPECT_FALSE(menu->IsActive());
    // Sender is ended although it was the outer graph that moved: leaving the host state also ends
    // whatever runs inside it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin:Top", "end:Top", "begin:Inner", "end:Inner",
                                                  "begin:Sender", "end:Sender"}));
    // The loop doesn't stop at the first match, so this ends up at the latest trigger record.
    const GraphRecord* trigger = nullptr;
    for (auto& r : m.History())
        if (r.kind == GraphRecord::Kind::Trigger) trigger = &r;
    ASSERT_NE(trigger, nullptr);
    // The record names the graph that took the trigger, not the nested one it was sent from.
    // States are written as name#id.
    EXPECT_EQ(trigger->graph, "HomeFSM");
    EXPECT_EQ(trigger->to, "Home#3");
}

TEST_F(StateMachineTest, TriggerOnlyTheRunningNestedGraphHandlesReachesIt) {
    auto& m = Machine("graphs/Nested", "HomeFSM");
    app.StepFrames(1);
    auto& top = Get<WaitState>(m, "Top");
    ASSERT_TRUE(top.Transition(top.next));
    EXPECT_FALSE(m.SendTrigger("innerOnly"));  // the nested graph has not started yet
    app.StepFrames(1);
    // The outer graph has no such trigger, so the request falls through to the nested graph, which
    // is running by now. Menu stays the host.
    EXPECT_TRUE(m.SendTrigger("innerOnly"));
    EXPECT_EQ(m.CurrentStatePath(), "Menu/InnerOnly");
}

TEST_F(StateMachineTest, NestedGraphLeavesThroughItsExitState) {
    auto& m = Machine("graphs/Nested", "HomeFSM");
    app.StepFrames(1);
    auto& top = Get<WaitState>(m, "Top");
    ASSERT_TRUE(top.Transition(top.next));
    app.StepFrames(1);
    StateGraph* menu = m.Graph()->FindState("Menu")->NestedGraph();
    auto& inner = *dynamic_cast<WaitState*>(menu->FindState("Inner"));
    ASSERT_TRUE(inner.Transition(inner.other));  // to the exit state
    // One frame is enough for both levels: the exit state begins inside the nested graph, and the
    // outer graph then follows the matching link of Menu.
    app.StepFrames(1);
    EXPECT_EQ(m.CurrentStatePath(), "AfterMenu");
    EXPECT_FALSE(menu->IsActive());
}

TEST_F(StateMachineTest, TypedSlotWrittenByOneStateIsReadByTheNext) {
    auto& m = Machine("graphs/Slots");
    // Writer fills the slots and moves on in the first frame, and Reader reads them when it begins
    // in the second.
    app.StepFrames(2);
    auto& reader = Get<ReadCard>(m, "Reader");
    EXPECT_EQ(reader.seenCount, 7);
    EXPECT_EQ(reader.seenCard.id, 7);
    EXPECT_EQ(reader.seenCard.title, "seven");
    EXPECT_EQ(reader.seenCaption, "from a variable");
    EXPECT_EQ(m.Graph()->GetVariable<int>("count"), 7);
    EXPECT_EQ(m.Graph()->GetVariable<Card>("selected").title, "seven");
    // Flexible fields follow the variable's current value.
    m.Graph()->SetVariable<std::string>("caption", "changed");
    // The seen... members are copies made when Reader began, so the check goes to the field
    // itself, which looks the variable up on each read.
    EXPECT_EQ(reader.caption.Get(), "changed");
    // Variables are strictly typed: reading an int as float throws and doesn't convert.
    EXPECT_THROW(m.Graph()->GetVariable<float>("count"), std::logic_error);
}

TEST_F(StateMachineTest, TwoStatesOfOneClassKeepTheirOwnFields) {
    auto& m = Machine("graphs/SameClass");
    app.StepFrames(1);
    // After one frame only WriteThree has run. WriteNine is current but hasn't begun, so the
    // variable still holds 3.
    EXPECT_EQ(m.Graph()->GetVariable<int>("count"), 3);
    EXPECT_EQ(m.CurrentStateName(), "WriteNine");
    // WriteNine writes 9 in the first of these frames and Reader begins in the second.
    app.StepFrames(2);
    auto& reader = Get<ReadCard>(m, "Reader");
    EXPECT_EQ(reader.seenCount, 9);
    EXPECT_EQ(reader.seenCaption, "constant caption");
    EXPECT_FALSE(reader.card.IsBound());
    EXPECT_EQ(reader.seenCard.id, -1);  // an unbound input reads as a default value
    // Each state keeps its own value from the file even though both are WriteCard, so running the
    // second didn't overwrite the first.
    EXPECT_EQ(Get<WriteCard>(m, "WriteThree").value, 3);
    EXPECT_EQ(Get<WriteCard>(m, "WriteNine").value, 9);
}

TEST_F(StateMachineTest, UnconnectedLinkIsRefused) {
    auto& m = Machine("graphs/Unconnected");
    app.StepFrames(3);
    auto& stuck = Get<StepState>(m, "Stuck");
    EXPECT_EQ(m.CurrentStateName(), "Stuck");
    EXPECT_TRUE(stuck.IsRunning());
    // A target id of 0 stands for "not connected", which is why the loader refuses 0 as a state
    // id.
    EXPECT_EQ(stuck.nextState.TargetId(), 0);
    // Begin and update both run in the first frame, so the count goes 2, 3, 4 over the three
    // frames: one from begin and one from each of the three updates.
    EXPECT_EQ(stuck.refusals, 4);  // its begin, then a retry in each frame's update
    auto& waiting = Get<WaitState>(m, "Waiting");
    EXPECT_FALSE(waiting.next.IsConnected());
    EXPECT_FALSE(waiting.other.IsConnected());  // not named by the file at all
}

TEST_F(StateMachineTest, GraphSurvivesASceneLoadAndTheOtherIsStopped) {
    RegisterFsmComponents();
    ASSERT_TRUE(SceneManager::LoadSceneNow("FsmFirst"));
    // SceneFSM needs several frames to get to D, so that it has a running state to end when its
    // scene goes away.
    app.StepFrames(4);
    auto* main = StateMachine::FindByObjectName("MainFSM");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->CurrentStateName(), "Idle");
    ASSERT_NE(StateMachine::FindByObjectName("SceneFSM"), nullptr);
    EXPECT_EQ(StateMachine::FindByObjectName("SceneFSM")->CurrentStateName(), "D");

    ASSERT_TRUE(SceneManager::LoadSceneNow("FsmSecond"));
    // Checked without stepping a frame: the old scene's objects are already gone when LoadSceneNow
    // returns.
    EXPECT_EQ(StateMachine::FindByObjectName("SceneFSM"), nullptr);
    EXPECT_EQ(Events().back(), "end:D");  // the destroyed graph's running state ended
    // Comparing pointers shows that the same machine survived, not a new one that happens to have
    // the same name.
    ASSERT_EQ(StateMachine::FindByObjectName("MainFSM"), main);
    EXPECT_EQ(main->CurrentStateName(), "Idle");
    EXPECT_TRUE(main->SendTrigger("next"));
    app.StepFrames(1);
    EXPECT_EQ(main->CurrentStateName(), "After");
    EXPECT_EQ(Events().back(), "begin:After");
}

TEST_F(StateMachineTest, DumpShowsCurrentStateVariablesTransitionsAndTriggers) {
    auto& m = Machine("graphs/Slots", "DumpFSM");
    app.StepFrames(2);
    // Sent only to leave an unhandled trigger in the history for the last check below.
    m.SendTrigger("nothing");
    std::string dump = m.Dump();
    EXPECT_NE(dump.find("StateMachine \"DumpFSM\" (graphs/Slots): current \"Reader\""), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("count (int) = 7"), std::string::npos) << dump;
    // Card has no text form here, so the dump shows the type name in angle brackets where built-in
    // types show their value.
    EXPECT_NE(dump.find("selected (Card) = <Card>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("caption (string) = \"from a variable\""), std::string::npos) << dump;
    // The start is recorded as a transition of its own and has the same frame number as the first
    // link, because Writer begins and moves on in one update.
    EXPECT_NE(dump.find("frame 1 DumpFSM: start -> Writer#1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("frame 1 DumpFSM: Writer#1 -nextState-> Reader#2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("trigger \"nothing\" not handled (in Reader#2)"), std::string::npos) << dump;
}

TEST_F(StateMachineTest, HistoryKeepsOnlyTheLastEntries) {
    auto& m = Machine("graphs/Triggers");
    // Set before the first frame, so the limit already applies to the start record.
    m.SetHistoryLength(3);
    app.StepFrames(1);
    // With the start this makes five records: start, toC, home, toC, home. The last three are
    // home, toC, home, so both ends of the history read "home".
    for (const char* t : {"toC", "home", "toC", "home"}) m.SendTrigger(t);
    ASSERT_EQ(m.History().size(), 3u);
    EXPECT_EQ(m.History().back().via, "home");
    EXPECT_EQ(m.History().front().via, "home");
}

TEST_F(StateMachineTest, FailingHookIsLoggedAndOtherGraphsRunOn) {
    auto* go = GameObject::Create("Broken");
    auto* broken = go->AddComponent<StateMachine>();
    broken->LoadGraph(nlohmann::json::parse(R"({"states": [{"id": 1, "name": "Bad", "class": "Throwing"}]})"),
                      "inline broken graph");
    auto& chain = Machine("graphs/Chain");
    // The broken machine was created first, so its exception must not stop the update of machines
    // after it. Chain needs three of these frames to reach D.
    app.StepFrames(4);
    EXPECT_TRUE(app.Logs().Contains("broken begin"));
    EXPECT_TRUE(app.Logs().Contains("Bad#1"));
    // A state whose begin throws stays current; the machine isn't removed or moved elsewhere.
    EXPECT_EQ(broken->CurrentStateName(), "Bad");
    EXPECT_EQ(chain.CurrentStateName(), "D");
}

TEST_F(StateMachineTest, TriggerSentWhileLeavingAStateIsTakenRightAfter) {
    auto* m = GameObject::Create("EndFSM")->AddComponent<StateMachine>();
    m->LoadGraph(nlohmann::json::parse(R"({
        "states": [{"id": 1, "name": "X", "class": "EndTrigger", "fields": {"trigger": "toY"}},
                   {"id": 2, "name": "Y", "class": "EndTrigger", "fields": {"trigger": "toX"}},
                   {"id": 3, "name": "Z", "class": "Wait"}],
        "triggers": {"toX": 1, "toY": 2, "go": 3}})"),
                 "inline end-trigger graph");
    // The file has no "start" key, and the graph begins at X, the first state listed.
    app.StepFrames(1);
    EXPECT_TRUE(m->SendTrigger("go"));
    // X's end hook sent "toY": taken once the move to Z was complete, so Z
    // never began and Y (not begun either) sent nothing when it was entered.
    EXPECT_EQ(m->CurrentStateName(), "Y");
    app.StepFrames(1);
    // Y's own trigger would lead back to X, but it is sent only from Y's end hook, and Y is still
    // running. That keeps the two states from bouncing back and forth.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin:X", "end:X", "begin:Y"}));
}

TEST_F(StateMachineTest, StateMayReplaceOrDestroyItsOwnMachine) {
    auto* reloading = GameObject::Create("Reloading")->AddComponent<StateMachine>();
    reloading->LoadGraph(
        nlohmann::json::parse(
            R"({"states": [{"id": 1, "name": "R", "class": "SelfHarm", "fields": {"reloadGraph": "graphs/Chain"}}]})"),
        "inline reloading graph");
    auto* doomedObject = GameObject::Create("Doomed");
    auto* doomed = doomedObject->AddComponent<StateMachine>();
    doomed->LoadGraph(
        nlohmann::json::parse(
            R"({"states": [{"id": 1, "name": "D", "class": "SelfHarm", "fields": {"destroyObject": true}}]})"),
        "inline destroying graph");
    // Taken while the machine is alive. After the destruction only this handle may be asked, since
    // the raw pointers then refer to a deleted object.
    Ref<StateMachine> doomedRef(doomed);
    app.StepFrames(1);
    EXPECT_FALSE(doomedRef);
    // The new graph was loaded from inside R's begin. Its first state is entered in that frame but
    // doesn't begin until the next, so A is still current.
    EXPECT_EQ(reloading->CurrentStateName(), "A");
    app.StepFrames(2);
    // Two more frames take the new graph from A to B and from B to C, the normal pace of one state
    // per frame.
    EXPECT_EQ(reloading->CurrentStateName(), "C");
    // Neither ran its update after its begin: the reload ended R, the destruction D.
    for (const char* e : {"update:R", "update:D"})
        EXPECT_EQ(std::count(Events().begin(), Events().end(), e), 0) << e;
    // Exactly one end each: the machine ends the running state even when that state's own begin
    // caused the reload or the destruction, and doesn't end it twice.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "end:R"), 1);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "end:D"), 1);
}

TEST_F(StateMachineTest, HandleVariablesPassObjectsBetweenStates) {
    // Variable types are looked up by name when a graph is loaded, so this must come before
    // LoadGraph.
    VariableTypes::Register<Ref<GameObject>>("GameObjectRef");
    auto* m = GameObject::Create("HandleFSM")->AddComponent<StateMachine>();
    m->LoadGraph(nlohmann::json::parse(R"({"variables": [{"name": "target", "type": "GameObjectRef"}],
                                           "states": [{"id": 1, "class": "Wait"}]})"),
                 "inline handle graph");
    auto* prop = GameObject::Create("Prop");
    // Without an initial value the variable holds an empty handle.
    EXPECT_FALSE(m->Graph()->GetVariable<Ref<GameObject>>("target"));
    m->Graph()->SetVariable("target", Ref<GameObject>(prop));
    EXPECT_EQ(m->Graph()->GetVariable<Ref<GameObject>>("target").Get(), prop);
    DestroyImmediate(prop);
    EXPECT_FALSE(m->Graph()->GetVariable<Ref<GameObject>>("target"));  // reads empty, never dangles
    // The dump must also work after the object is gone. It prints the type name and doesn't need
    // the object.
    EXPECT_NE(m->Dump().find("target (GameObjectRef) = <GameObjectRef>"), std::string::npos);
}

TEST_F(StateMachineTest, DisabledMachinePausesAndResumes) {
    auto& m = Machine("graphs/Chain");
    app.StepFrames(1);
    m.SetEnabled(false);
    app.StepFrames(3);
    // B was entered in the first frame but hadn't begun. Three frames while disabled neither begin
    // it nor move the graph.
    EXPECT_EQ(m.CurrentStateName(), "B");
    m.SetEnabled(true);
    app.StepFrames(2);
    // The graph goes on from B: to C, then to D. Had enabling it restarted the graph at A, two
    // frames would have led only to C.
    EXPECT_EQ(m.CurrentStateName(), "D");
}

TEST_F(StateMachineTest, StatesAwakeOnceAndKnowTheirMachine) {
    auto& m = Machine("graphs/Nested", "HomeFSM");
    app.StepFrames(1);
    auto& top = Get<WaitState>(m, "Top");
    auto& inner = *dynamic_cast<WaitState*>(m.Graph()->FindState("Menu")->NestedGraph()->FindState("Inner"));
    EXPECT_EQ(top.awakes, 1);
    EXPECT_EQ(inner.awakes, 1);  // nested states too, before anything begins
    // A nested state reports the machine that owns the outermost graph, so it can use the same
    // object and machine as any top-level state.
    EXPECT_EQ(&inner.GetStateMachine(), &m);
    EXPECT_EQ(inner.GetGameObject(), m.GetGameObject());
    // A nested graph's path is the outer graph's name followed by the name of its host state.
    EXPECT_EQ(inner.Graph().Path(), "HomeFSM/Menu");
}

}  // namespace
