#pragma once

#include <string>
#include <typeindex>

#include "engine/fsm/Variable.h"

namespace engine {

class State;

// A typed input or output of a state, bound by the graph file to a graph
// variable of the same type. Declared as a member of the state class:
//   InputSlot<Asset> asset{this, "asset"};
// A slot the file leaves unbound reads as a default value and ignores writes.
class StateSlot {
public:
    enum class Direction { Input, Output };

    StateSlot(State* owner, std::string name, Direction direction, std::type_index type);
    StateSlot(const StateSlot&) = delete;
    StateSlot& operator=(const StateSlot&) = delete;

    const std::string& Name() const { return name_; }
    Direction GetDirection() const { return direction_; }
    std::type_index Type() const { return type_; }
    bool IsBound() const { return variable_ != nullptr; }
    Variable* BoundVariable() const { return variable_; }

protected:
    Variable* variable_ = nullptr;

private:
    friend class GraphLoader;
    std::string name_;
    Direction direction_;
    std::type_index type_;
};

template <class T>
class InputSlot : public StateSlot {
public:
    InputSlot(State* owner, std::string name)
        : StateSlot(owner, std::move(name), Direction::Input, typeid(T)) {}

    const T& Get() const {
        if (!variable_) {
            static const T empty{};
            return empty;
        }
        return variable_->Get<T>();
    }
};

template <class T>
class OutputSlot : public StateSlot {
public:
    OutputSlot(State* owner, std::string name)
        : StateSlot(owner, std::move(name), Direction::Output, typeid(T)) {}

    void Set(T value) {
        if (variable_) variable_->Set<T>(std::move(value));
    }
};

}  // namespace engine
