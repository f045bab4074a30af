#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/fsm/GraphError.h"

namespace engine {

class State;
class StateGraph;
class StateMachine;

// Builds a StateGraph from the JSON of a graph file (docs/formats/graph.md).
// Everything is checked before the graph is used: a bad file throws
// GraphError naming the file and the state, and nothing of it runs.
class GraphLoader {
public:
    // Limits that keep a damaged or looping file from growing without bound.
    static constexpr std::size_t kMaxStates = 4096;
    static constexpr std::size_t kMaxVariables = 1024;
    static constexpr std::size_t kMaxTriggers = 1024;
    static constexpr int kMaxNesting = 16;

    // The JSON of a graph file under the content root ("graphs/MainFSM", with
    // or without ".json").
    static nlohmann::json ReadFile(std::string_view path);

    // `source` names the graph in messages (its file path, or a test's name);
    // `defaultName` is the graph's name when the file gives none.
    static std::unique_ptr<StateGraph> Build(const nlohmann::json& graph, const std::string& source,
                                             StateMachine& machine, const std::string& defaultName);

private:
    struct Context;
    static std::unique_ptr<StateGraph> BuildGraph(const nlohmann::json& graph, const std::string& source,
                                                  Context& ctx, StateGraph* parent, State* host,
                                                  const std::string& defaultName);
};

}  // namespace engine
