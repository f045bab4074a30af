#pragma once

#include <string>

namespace engine {

class State;

// A named outgoing link of a state. The state class declares it as a member
// (`StateLink nextState{this, "nextState"};`); the graph file connects it to a
// target state by id. Target id 0 (or no entry) leaves it unconnected, and a
// transition along it is refused.
class StateLink {
public:
    StateLink(State* owner, std::string name);
    StateLink(const StateLink&) = delete;
    StateLink& operator=(const StateLink&) = delete;

    const std::string& Name() const { return name_; }
    State* Owner() const { return owner_; }
    int TargetId() const { return targetId_; }
    State* Target() const { return target_; }
    bool IsConnected() const { return target_ != nullptr; }

private:
    friend class GraphLoader;
    State* owner_;
    std::string name_;
    int targetId_ = 0;
    State* target_ = nullptr;
};

}  // namespace engine
