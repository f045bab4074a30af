/*
 * Ties a state to its parts and to its graph. Links, slots and flexible fields enter themselves in
 * the owner's lists when constructed, while transitions and triggers are handed to graph_. Before
 * the loader sets graph_, such requests return false and Graph throws.
 */
#include "engine/fsm/State.h"

#include <stdexcept>

#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"

namespace engine {

StateLink::StateLink(State* owner, std::string name) : owner_(owner), name_(std::move(name)) {
    // Stores the link's own address, so a link must not move while its owner lists it.
    if (owner_) owner_->links_.push_back(this);
}

StateSlot::StateSlot(State* owner, std::string name, Direction direction, std::type_index type)
    : name_(std::move(name)), direction_(direction), type_(type) {
    if (owner) owner->slots_.push_back(this);
}

FlexibleBase::FlexibleBase(State* owner, std::string name, std::type_index type)
    : name_(std::move(name)), type_(type) {
    if (owner) owner->flexibles_.push_back(this);
}

State::~State() = default;

bool State::Transition(const StateLink& link) {
    if (!graph_) return false;
    return graph_->RequestTransition(*this, link);
}

bool State::SendTrigger(std::string_view trigger) {
    if (!graph_) return false;
    return graph_->SendTrigger(trigger);
}

std::string State::Label() const {
    return Name() + "#" + std::to_string(id_);
}

StateGraph& State::Graph() const {
    if (!graph_) throw std::logic_error("state " + Label() + " is not part of a graph");
    return *graph_;
}

StateMachine& State::GetStateMachine() const {
    return Graph().Machine();
}

// Returns null for a state outside a graph, where GetStateMachine throws.
GameObject* State::GetGameObject() const {
    return graph_ ? graph_->Machine().GetGameObject() : nullptr;
}

bool State::IsRunning() const {
    return graph_ && graph_->IsRunning(*this);
}

// Searches in order of registration: declared links first, then those added from the graph file.
StateLink* State::FindLink(std::string_view name) const {
    for (auto* l : links_)
        if (l->Name() == name) return l;
    return nullptr;
}

StateSlot* State::FindSlot(std::string_view name) const {
    for (auto* s : slots_)
        if (s->Name() == name) return s;
    return nullptr;
}

}  // namespace engine
