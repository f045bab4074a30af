/*
 * Runs a graph of states by choosing the current one and calling its hooks. Link requests and
 * triggers both end in Switch, which records the move, ends the old state and installs the new one
 * without beginning it; a later Update does that. Hooks may call back into the graph, so active_,
 * current_ and begun_ are set before a hook runs and tested again after it. Nested graphs are
 * reached through the current state, and names and variables are resolved through parent_.
 */
#include "engine/fsm/StateGraph.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fsm/StateMachine.h"

namespace engine {
namespace {
// Triggers sent from end hooks that keep leading into states whose end hooks
// send more: past this many in one delivery the rest are dropped.
constexpr int kMaxChainedTriggers = 64;
}  // namespace

std::string GraphRecord::Describe() const {
    std::string s = "frame " + std::to_string(frame) + " " + graph + ": ";
    switch (kind) {
        case Kind::Start:
            return s + "start -> " + to;
        case Kind::Transition:
            return s + from + " -" + via + "-> " + to;
        case Kind::Trigger:
            return s + "trigger \"" + via + "\": " + (from.empty() ? "(none)" : from) + " -> " + to;
        case Kind::UnhandledTrigger:
            return s + "trigger \"" + via + "\" not handled" + (from.empty() ? "" : " (in " + from + ")");
    }
    return s;
}

StateGraph::StateGraph(StateMachine& machine, StateGraph* parent, State* host, std::string name,
                       std::string source)
    : machine_(&machine), parent_(parent), host_(host), name_(std::move(name)), source_(std::move(source)) {}

StateGraph::~StateGraph() = default;

std::string StateGraph::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

StateGraph& StateGraph::Outermost() {
    StateGraph* g = this;
    while (g->parent_) g = g->parent_;
    return *g;
}

std::string StateGraph::CurrentStateName() const {
    return current_ ? current_->Name() : std::string();
}

std::string StateGraph::CurrentStatePath() const {
    if (!current_) return {};
    std::string s = current_->Name();
    if (auto* child = ActiveChild()) {
        auto inner = child->CurrentStatePath();
        if (!inner.empty()) s += "/" + inner;
    }
    return s;
}

// Switch and Stop clear begun_ before the end hook runs, so a trigger sent from that hook is not
// offered to the nested graph of the state being left.
StateGraph* StateGraph::ActiveChild() const {
    if (!active_ || !current_ || !begun_) return nullptr;
    StateGraph* child = current_->NestedGraph();
    return child && child->active_ ? child : nullptr;
}

State* StateGraph::FindState(int id) const {
    for (auto& s : states_)
        if (s->Id() == id) return s.get();
    return nullptr;
}

State* StateGraph::FindState(std::string_view name) const {
    for (auto& s : states_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// The search goes from the inside out, so a nested graph's variable hides one of the same name
// further out.
Variable* StateGraph::FindVariable(std::string_view name) const {
    for (auto& v : variables_)
        if (v->Name() == name) return v.get();
    return parent_ ? parent_->FindVariable(name) : nullptr;
}

Variable& StateGraph::Require(std::string_view name) const {
    Variable* v = FindVariable(name);
    if (!v) throw std::logic_error(Path() + ": no variable \"" + std::string(name) + "\"");
    return *v;
}

std::int64_t StateGraph::Now() {
    return Time::FrameCount();
}

// An exception derived from std::exception ends here, so the caller's steps after the hook still
// run: Switch clears leaving_ and goes on to the target even when OnStateEnd throws.
void StateGraph::CallHook(State& state, void (State::*hook)(), const char* what) {
    try {
        (state.*hook)();
    } catch (const std::exception& e) {
        Log::Error("{}: state {}: {} failed: {}", Path(), state.Label(), what, e.what());
    }
}

void StateGraph::AwakeStates() {
    for (auto& s : states_) {
        CallHook(*s, &State::OnStateAwake, "OnStateAwake");
        if (auto* child = s->NestedGraph()) child->AwakeStates();
    }
}

void StateGraph::Start() {
    if (active_ || !start_) return;
    active_ = true;
    current_ = start_;
    if (current_) ++current_->visits_;
    begun_ = false;
    // With -1 the test in Update lets the start state begin in the same frame. A nested graph
    // started by its host's begin hook therefore begins during the host's update that follows.
    lastTransitionFrame_ = -1;
    queuedTriggers_.clear();
    machine_->Record(GraphRecord{Now(), GraphRecord::Kind::Start, Path(), {}, start_->Label(), {}});
}

void StateGraph::Stop() {
    if (!active_) return;
    active_ = false;
    queuedTriggers_.clear();
    State* cur = current_;
    bool wasBegun = begun_;
    // Cleared before the hook, so a link request or trigger from OnStateEnd finds this graph
    // inactive. If Stop is called from inside the end hook that Switch runs, begun_ is already
    // false and the state is not ended a second time.
    current_ = nullptr;
    begun_ = false;
    if (cur && wasBegun) CallHook(*cur, &State::OnStateEnd, "OnStateEnd");
}

void StateGraph::Update() {
    if (!active_ || !current_) return;
    State* s = current_;
    if (!begun_) {
        // The state entered by this frame's transition begins next frame.
        if (lastTransitionFrame_ >= Now()) return;
        // Set before the hook because RequestTransition accepts only a begun state, and the begin
        // hook may already want to follow a link.
        begun_ = true;
        CallHook(*s, &State::OnStateBegin, "OnStateBegin");
    }
    // The begin hook may have stopped the graph or moved it on. After a transition back to the
    // same state current_ still equals s, and only begun_ being false holds the update back.
    if (active_ && current_ == s && begun_) CallHook(*s, &State::OnStateUpdate, "OnStateUpdate");
}

void StateGraph::LateUpdate() {
    if (active_ && current_ && begun_) CallHook(*current_, &State::OnStateLateUpdate, "OnStateLateUpdate");
}

bool StateGraph::RequestTransition(State& from, const StateLink& link) {
    if (link.Owner() != &from) return false;  // a state follows only its own links
    if (!IsRunning(from)) return false;
    if (!link.IsConnected()) return false;
    if (lastTransitionFrame_ >= Now()) return false;
    Switch(link.Target(), GraphRecord::Kind::Transition, link.Name());
    return true;
}

bool StateGraph::SendTrigger(std::string_view trigger) {
    // Ordered from the outermost graph inwards: sent to Inner in Outer/Inner/Leaf, the chain is
    // Outer, Inner, Leaf. The first active graph with a matching transition takes the trigger
    // alone, so an outer transition wins over an inner one.
    std::vector<StateGraph*> chain;
    for (StateGraph* g = this; g; g = g->parent_) chain.insert(chain.begin(), g);
    for (StateGraph* g = ActiveChild(); g; g = g->ActiveChild()) chain.push_back(g);
    std::string name(trigger);
    for (StateGraph* g : chain) {
        if (g->active_ && g->HandlesTrigger(name)) {
            g->TakeTrigger(name);
            return true;
        }
    }
    machine_->Record(GraphRecord{Now(),
                                 GraphRecord::Kind::UnhandledTrigger,
                                 Path(),
                                 current_ ? current_->Label() : std::string(),
                                 {},
                                 name});
    Log::Warning("{}: trigger \"{}\" is not handled here (current state \"{}\")", Path(), name,
                 CurrentStatePath());
    return false;
}

void StateGraph::TakeTrigger(const std::string& trigger) {
    if (leaving_) {
        // Sent from the end hook of the state being left: taken as soon as
        // that transition is complete.
        queuedTriggers_.push_back(trigger);
        return;
    }
    // SendTrigger has just checked HandlesTrigger, so the lookup finds an entry.
    Switch(triggers_.find(trigger)->second, GraphRecord::Kind::Trigger, trigger);
}

void StateGraph::Switch(State* target, GraphRecord::Kind kind, const std::string& via) {
    State* old = current_;
    bool oldBegun = begun_;
    lastTransitionFrame_ = Now();
    begun_ = false;
    // Recorded before the end hook, so the history shows this move ahead of whatever the hook sets
    // off.
    machine_->Record(
        GraphRecord{Now(), kind, Path(), old ? old->Label() : std::string(), target->Label(), via});
    // A state left before it began gets no end hook, just as it got no begin hook.
    if (old && oldBegun) {
        leaving_ = true;
        CallHook(*old, &State::OnStateEnd, "OnStateEnd");
        leaving_ = false;
    }
    if (!active_) return;  // the end hook led an outer graph away from this one
    current_ = target;
    if (current_) ++current_->visits_;
    DrainQueuedTriggers();
}

void StateGraph::DrainQueuedTriggers() {
    // Switch calls back into this function. The nested call returns at once and leaves its
    // triggers to the loop below, so one count covers the whole delivery. If A's end hook sends X
    // and Y on the way to B, the graph enters B, then X's target, then Y's target; only the last
    // is still current and can begin.
    if (draining_) return;
    draining_ = true;
    int taken = 0;
    while (active_ && !queuedTriggers_.empty()) {
        // Counted before the trigger is popped: 64 are taken, and the 65th is still in the queue
        // and is included in the number reported as dropped.
        if (++taken > kMaxChainedTriggers) {
            Log::Error("{}: triggers sent from end hooks keep leading into each other; dropping {} more",
                       Path(), queuedTriggers_.size());
            queuedTriggers_.clear();
            break;
        }
        std::string t = std::move(queuedTriggers_.front());
        queuedTriggers_.pop_front();
        Switch(triggers_.find(t)->second, GraphRecord::Kind::Trigger, t);
    }
    draining_ = false;
}

}  // namespace engine
