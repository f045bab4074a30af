#pragma once

#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/fsm/Variable.h"

namespace engine {

class State;

// A state field that the graph file sets either to a constant or to a graph
// variable: "title": "エラー" or "title": {"variable": "dialogTitle"}.
class FlexibleBase {
public:
    FlexibleBase(State* owner, std::string name, std::type_index type);
    FlexibleBase(const FlexibleBase&) = delete;
    FlexibleBase& operator=(const FlexibleBase&) = delete;
    virtual ~FlexibleBase() = default;

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    bool IsBound() const { return variable_ != nullptr; }
    Variable* BoundVariable() const { return variable_; }

protected:
    virtual void ReadConstant(const nlohmann::json& value, FieldVisitor& visitor) = 0;
    Variable* variable_ = nullptr;

private:
    friend class GraphLoader;
    std::string name_;
    std::type_index type_;
};

template <class T>
class Flexible : public FlexibleBase {
public:
    Flexible(State* owner, std::string name, T initial = T{})
        : FlexibleBase(owner, std::move(name), typeid(T)), constant_(std::move(initial)) {}

    // The variable's current value when bound, else the constant.
    const T& Get() const { return variable_ ? variable_->Get<T>() : constant_; }

protected:
    void ReadConstant(const nlohmann::json& value, FieldVisitor& visitor) override {
        FieldCodec<T>::Read(value, constant_, visitor);
    }

private:
    T constant_;
};

using FlexibleString = Flexible<std::string>;

}  // namespace engine
