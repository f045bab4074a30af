#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/fsm/Flexible.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"

namespace engine {

class FieldVisitor;
class GameObject;
class StateGraph;
class StateMachine;

// One state of a graph: an instance of a registered state class with the
// fields the graph file gives it. While it is the current state of its graph
// it gets, in order: OnStateBegin (once, at the graph's first update in a
// frame after the one that entered it), then OnStateUpdate every frame (from
// the frame of its begin on) and OnStateLateUpdate after every frame's
// updates; OnStateEnd when the graph leaves it.
//
// Links, slots and flexible fields are members that register themselves:
//   StateLink nextState{this, "nextState"};
//   InputSlot<int> count{this, "count"};
//   FlexibleString title{this, "title"};
class State : public Object {
public:
    State() = default;
    ~State() override;

    // Plain authored fields, read from the state's "fields" in the graph file.
    virtual void VisitFields(FieldVisitor&) {}

    // Once, when its graph machine starts, before any state begins.
    virtual void OnStateAwake() {}
    virtual void OnStateBegin() {}
    virtual void OnStateUpdate() {}
    virtual void OnStateLateUpdate() {}
    virtual void OnStateEnd() {}

    // Asks the graph to follow one of this state's links. Refused (false) when
    // this state is not the running state of its graph, when the link is not
    // connected, or when the graph has already taken a transition this frame.
    bool Transition(const StateLink& link);
    // Sends a trigger; it is taken by the outermost graph around this state's
    // graph that has a transition for it (see StateGraph::SendTrigger).
    bool SendTrigger(std::string_view trigger);

    // The id in the graph file; ids are unique within one graph.
    int Id() const { return id_; }
    const std::string& ClassName() const { return className_; }
    // "Name#id", for logs and dumps.
    std::string Label() const;

    StateGraph& Graph() const;
    // The component that runs the outermost graph, and its object.
    StateMachine& GetStateMachine() const;
    GameObject* GetGameObject() const;
    // The current state of its graph, begun, with the graph running.
    bool IsRunning() const;
    // How many times the graph has made this state current; a new visit
    // (even one that ended before it began) has a new number.
    std::uint64_t VisitNumber() const { return visits_; }

    const std::vector<StateLink*>& Links() const { return links_; }
    StateLink* FindLink(std::string_view name) const;
    const std::vector<StateSlot*>& Slots() const { return slots_; }
    StateSlot* FindSlot(std::string_view name) const;
    const std::vector<FlexibleBase*>& Flexibles() const { return flexibles_; }

    // The graph this state runs inside itself, if it hosts one.
    virtual StateGraph* NestedGraph() const { return nullptr; }

protected:
    // True for states whose links are whatever the graph file names (the host
    // of a nested graph); others may only connect the links they declare.
    virtual bool TakesLinksFromFile() const { return false; }

private:
    friend class StateLink;
    friend class StateSlot;
    friend class FlexibleBase;
    friend class GraphLoader;

    friend class StateGraph;
    StateGraph* graph_ = nullptr;
    std::uint64_t visits_ = 0;
    int id_ = 0;
    std::string className_;
    std::vector<StateLink*> links_;
    std::vector<std::unique_ptr<StateLink>> fileLinks_;
    std::vector<StateSlot*> slots_;
    std::vector<FlexibleBase*> flexibles_;
};

}  // namespace engine
