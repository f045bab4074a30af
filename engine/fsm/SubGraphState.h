#pragma once

#include <memory>

#include "engine/fsm/State.h"
#include "engine/fsm/StateGraph.h"

namespace engine {

// A state that runs a nested graph while it is current: the nested graph
// starts when this state begins, gets its updates through this state, and
// stops when this state ends. Its links are the ones the graph file names; a
// nested state of class "ExitGraph" follows one of them. Written in graph
// files as a state with a "graph" key (a graph file path or an inline graph).
class SubGraphState final : public State {
public:
    StateGraph* NestedGraph() const override { return child_.get(); }

    void OnStateBegin() override;
    void OnStateUpdate() override;
    void OnStateLateUpdate() override;
    void OnStateEnd() override;

protected:
    bool TakesLinksFromFile() const override { return true; }

private:
    friend class GraphLoader;
    std::unique_ptr<StateGraph> child_;
};

}  // namespace engine
