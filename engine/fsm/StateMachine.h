#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/fsm/GraphRecord.h"
#include "engine/fsm/StateGraph.h"

namespace engine {

// The component that runs a state graph on its object (MainFSM, TitleFSM,
// ...). Its field "graph" names the graph file under the content root
// ("graphs/MainFSM"); the file is read when the component starts, and the
// graph's start state begins in that frame's graph update. The current state
// is updated after every component's Update (Phase::Update, order
// UpdateOrder::Graphs) and late-updated after the components' LateUpdate.
// A disabled machine pauses; triggers still move it.
class StateMachine : public Component {
public:
    StateMachine();
    ~StateMachine() override;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::string& GraphPath() const { return graphPath_; }
    void SetGraphPath(std::string path) { graphPath_ = std::move(path); }

    // Replaces the graph with one built from JSON (a test, or a graph made in
    // code). Throws GraphError, keeping the old graph, when it is refused. If
    // the machine has started, the new graph starts at once.
    void LoadGraph(const nlohmann::json& graph, const std::string& source);
    // The same from a graph file; logs the error and returns false when the
    // file is refused.
    bool LoadGraphFile(std::string_view path);

    // The outermost graph (nullptr before one is loaded).
    StateGraph* Graph() const { return graph_.get(); }
    bool IsRunning() const { return graph_ && graph_->IsActive(); }

    bool SendTrigger(std::string_view trigger);
    // The outermost graph's current state ("" when not running).
    std::string CurrentStateName() const;
    // Through the running nested graphs: "Menu/Idle".
    std::string CurrentStatePath() const;

    // Recent starts, transitions and triggers, oldest first.
    const std::deque<GraphRecord>& History() const { return history_; }
    void SetHistoryLength(std::size_t length);
    void Record(GraphRecord record);
    // The current state, the variables and the recent history as text.
    std::string Dump() const;

    // The machine on the active object with this name (nullptr when none).
    static StateMachine* FindByObjectName(std::string_view name);

private:
    void StartGraph();
    void RunUpdate();
    void RunLateUpdate();

    std::string graphPath_;
    std::unique_ptr<StateGraph> graph_;
    // Graphs replaced while one of their hooks may still be on the stack;
    // released at the next update.
    std::vector<std::unique_ptr<StateGraph>> retired_;
    bool started_ = false;
    int updateHook_ = 0;
    int lateHook_ = 0;
    std::deque<GraphRecord> history_;
    std::size_t historyLength_ = 32;
};

// Registers the StateMachine component and the built-in state classes
// ("SubGraph", "ExitGraph").
void RegisterFsmComponents();

}  // namespace engine
