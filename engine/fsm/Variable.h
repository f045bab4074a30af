#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/fsm/VariableTypes.h"

namespace engine {

// A named, typed value of a graph. States reach variables through their
// slots, so two states can pass a value without knowing each other.
class Variable {
public:
    Variable(std::string name, const VariableType& type, std::any value)
        : name_(std::move(name)), type_(&type), value_(std::move(value)) {}

    const std::string& Name() const { return name_; }
    const VariableType& Type() const { return *type_; }
    bool Is(std::type_index type) const { return type_->type == type; }

    template <class T>
    const T& Get() const {
        Check(typeid(T));
        return *std::any_cast<T>(&value_);
    }
    template <class T>
    void Set(T value) {
        Check(typeid(T));
        value_ = std::move(value);
    }
    // The value as text, for dumps.
    std::string Describe() const { return type_->describe ? type_->describe(value_) : "?"; }

private:
    void Check(const std::type_info& wanted) const {
        if (type_->type != std::type_index(wanted))
            throw std::logic_error("graph variable \"" + name_ + "\" is " + type_->name + ", not " +
                                   VariableTypes::NameOf(std::type_index(wanted)));
    }

    std::string name_;
    const VariableType* type_;
    std::any value_;
};

}  // namespace engine
