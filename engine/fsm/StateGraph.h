#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/GraphRecord.h"
#include "engine/fsm/State.h"
#include "engine/fsm/Variable.h"

namespace engine {

class StateMachine;

// A running graph of states: its states, variables and trigger transitions,
// the current state, and (for a nested graph) the state that hosts it. Built
// from a graph file by the loader; run by its StateMachine (the outermost
// graph) or by its host state (a nested graph).
//
// Transition rules:
// - A graph takes at most one transition per frame. The state it enters
//   begins at the graph's first update in a later frame, so a chain of states
//   moves on one state per frame and no chain can loop within a frame.
// - A link request is refused unless the asking state is the running state
//   of its graph (current and begun), the link is connected, and the graph has
//   taken no transition this frame.
// - A trigger is always taken by the graph that handles it (a state entered
//   earlier in the same frame is left before it began). Triggers sent while
//   the graph is leaving a state are taken right after, before the sending
//   call returns.
class StateGraph {
public:
    StateGraph(StateMachine& machine, StateGraph* parent, State* host, std::string name, std::string source);
    ~StateGraph();
    StateGraph(const StateGraph&) = delete;
    StateGraph& operator=(const StateGraph&) = delete;

    const std::string& Name() const { return name_; }
    // "Outer/Inner" for nested graphs.
    std::string Path() const;
    // The file (or context) the graph was read from, for messages.
    const std::string& Source() const { return source_; }
    StateMachine& Machine() const { return *machine_; }
    StateGraph* Parent() const { return parent_; }
    State* HostState() const { return host_; }
    StateGraph& Outermost();

    // Between Start and Stop.
    bool IsActive() const { return active_; }
    State* CurrentState() const { return current_; }
    bool CurrentStateBegun() const { return begun_; }
    bool IsRunning(const State& state) const { return active_ && current_ == &state && begun_ && !leaving_; }
    // The current state's name ("" when none).
    std::string CurrentStateName() const;
    // The current state's name through the running nested graphs ("Menu/Idle").
    std::string CurrentStatePath() const;
    // The running nested graph of the current state, if any.
    StateGraph* ActiveChild() const;

    const std::vector<std::unique_ptr<State>>& States() const { return states_; }
    State* FindState(int id) const;
    State* FindState(std::string_view name) const;
    State* StartState() const { return start_; }

    // A variable of this graph, or else of the graphs around it.
    Variable* FindVariable(std::string_view name) const;
    const std::vector<std::unique_ptr<Variable>>& Variables() const { return variables_; }
    template <class T>
    const T& GetVariable(std::string_view name) const {
        return Require(name).template Get<T>();
    }
    template <class T>
    void SetVariable(std::string_view name, T value) {
        Require(name).template Set<T>(std::move(value));
    }

    bool HandlesTrigger(std::string_view trigger) const { return triggers_.find(trigger) != triggers_.end(); }
    // Delivers a trigger to the outermost graph that has a transition for it,
    // among the graphs around this one, this one and its running nested
    // graphs. False (and a warning) when none has.
    bool SendTrigger(std::string_view trigger);

    // Driven by the machine (outermost graph) or the host state (nested).
    void AwakeStates();
    void Start();
    void Stop();
    void Update();
    void LateUpdate();
    bool RequestTransition(State& from, const StateLink& link);

private:
    friend class GraphLoader;
    Variable& Require(std::string_view name) const;
    void TakeTrigger(const std::string& trigger);
    void Switch(State* target, GraphRecord::Kind kind, const std::string& via);
    void DrainQueuedTriggers();
    void CallHook(State& state, void (State::*hook)(), const char* what);
    static std::int64_t Now();

    StateMachine* machine_;
    StateGraph* parent_;
    State* host_;
    std::string name_;
    std::string source_;
    std::vector<std::unique_ptr<Variable>> variables_;
    std::vector<std::unique_ptr<State>> states_;
    std::map<std::string, State*, std::less<>> triggers_;
    State* start_ = nullptr;

    State* current_ = nullptr;
    bool begun_ = false;
    bool active_ = false;
    bool leaving_ = false;  // inside the end hook of the state being left
    bool draining_ = false;
    std::int64_t lastTransitionFrame_ = -1;
    std::deque<std::string> queuedTriggers_;
};

}  // namespace engine
