#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"

namespace fsmtest {

// What the test states did, in order ("begin:A", "end:A", ...).
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A record type passed between states through a graph variable.
struct Card {
    int id = -1;
    std::string title;
};

// Moves on along nextState when it begins; a refused request is made again
// every frame until the graph takes it.
class StepState : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    std::string label;
    bool moveOnBegin = true;
    bool isTransitionFail = false;
    int refusals = 0;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("moveOnBegin", moveOnBegin);
    }
    void OnStateBegin() override {
        Events().push_back("begin:" + Name());
        if (moveOnBegin) TransitionNextState();
    }
    void OnStateUpdate() override {
        if (isTransitionFail) TransitionNextState();
    }
    void OnStateEnd() override { Events().push_back("end:" + Name()); }
    void TransitionNextState() {
        isTransitionFail = !Transition(nextState);
        if (isTransitionFail) ++refusals;
    }
};

// Waits; tests follow its links by hand.
class WaitState : public engine::State {
public:
    engine::StateLink next{this, "next"};
    engine::StateLink other{this, "other"};
    int updates = 0;
    int lateUpdates = 0;
    int awakes = 0;

    void OnStateAwake() override { ++awakes; }
    void OnStateBegin() override { Events().push_back("begin:" + Name()); }
    void OnStateUpdate() override { ++updates; }
    void OnStateLateUpdate() override { ++lateUpdates; }
    void OnStateEnd() override { Events().push_back("end:" + Name()); }
};

// Writes its field values to its output slots, then moves on.
class WriteCard : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    engine::OutputSlot<int> count{this, "count"};
    engine::OutputSlot<Card> card{this, "card"};
    int value = 0;
    std::string title;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("value", value);
        v.Field("title", title);
    }
    void OnStateBegin() override {
        count.Set(value);
        card.Set(Card{value, title});
        Transition(nextState);
    }
};

// Reads its input slots when it begins.
class ReadCard : public engine::State {
public:
    engine::InputSlot<int> count{this, "count"};
    engine::InputSlot<Card> card{this, "card"};
    engine::FlexibleString caption{this, "caption"};
    int seenCount = -100;
    Card seenCard;
    std::string seenCaption;

    void OnStateBegin() override {
        seenCount = count.Get();
        seenCard = card.Get();
        seenCaption = caption.Get();
    }
};

// Sends its trigger when it begins (or when the test asks).
class SendTriggerState : public engine::State {
public:
    std::string trigger;
    bool sendOnBegin = true;
    bool lastHandled = false;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("trigger", trigger);
        v.Field("sendOnBegin", sendOnBegin);
    }
    void OnStateBegin() override {
        Events().push_back("begin:" + Name());
        if (sendOnBegin) lastHandled = SendTrigger(trigger);
    }
    void OnStateEnd() override { Events().push_back("end:" + Name()); }
};

// Makes its graph's object survive scene loads, then moves on.
class KeepAcrossScenes : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    void OnStateBegin() override {
        engine::DontDestroyOnLoad(GetGameObject());
        Transition(nextState);
    }
};

// Fails in every hook.
class ThrowingState : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    void OnStateBegin() override { throw std::runtime_error("broken begin"); }
};

// Sends its trigger when the graph leaves it.
class EndTriggerState : public engine::State {
public:
    std::string trigger;
    void VisitFields(engine::FieldVisitor& v) override { v.Field("trigger", trigger); }
    void OnStateBegin() override { Events().push_back("begin:" + Name()); }
    void OnStateEnd() override {
        Events().push_back("end:" + Name());
        SendTrigger(trigger);
    }
};

// Does something drastic to its own machine when it begins.
class SelfHarmState : public engine::State {
public:
    std::string reloadGraph;  // loads this graph file in place of its own
    bool destroyObject = false;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("reloadGraph", reloadGraph);
        v.Field("destroyObject", destroyObject);
    }
    void OnStateBegin() override {
        Events().push_back("begin:" + Name());
        if (!reloadGraph.empty()) GetStateMachine().LoadGraphFile(reloadGraph);
        if (destroyObject) engine::DestroyImmediate(GetGameObject());
    }
    void OnStateUpdate() override { Events().push_back("update:" + Name()); }
    void OnStateEnd() override { Events().push_back("end:" + Name()); }
};

inline void RegisterTestStates() {
    engine::RegisterFsmComponents();
    engine::VariableTypes::Register<Card>("Card");
    engine::StateRegistry::Register<StepState>("Step");
    engine::StateRegistry::Register<WaitState>("Wait");
    engine::StateRegistry::Register<WriteCard>("WriteCard");
    engine::StateRegistry::Register<ReadCard>("ReadCard");
    engine::StateRegistry::Register<SendTriggerState>("SendTrigger");
    engine::StateRegistry::Register<KeepAcrossScenes>("KeepAcrossScenes");
    engine::StateRegistry::Register<ThrowingState>("Throwing");
    engine::StateRegistry::Register<EndTriggerState>("EndTrigger");
    engine::StateRegistry::Register<SelfHarmState>("SelfHarm");
}

template <class T>
T* StateAs(engine::StateMachine& m, std::string_view name) {
    return dynamic_cast<T*>(m.Graph()->FindState(name));
}

}  // namespace fsmtest
