/*
 * Ties a state graph to an object and to the frame. Start loads and starts the graph, the
 * application hooks added in OnEnable drive its updates, and triggers go straight to it without
 * needing those hooks. Graphs report their moves through Record into a bounded history, which Dump
 * prints with the variables. A replaced graph waits in retired_ until the next RunUpdate, because
 * the replacement may be requested from one of its own hooks.
 */
#include "engine/fsm/StateMachine.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fsm/ExitGraphState.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/SubGraphState.h"

namespace engine {

namespace {
// Late hooks of graphs run after the components' LateUpdate (order 0).
constexpr int kLateGraphsOrder = 200;
}  // namespace

StateMachine::StateMachine() = default;

StateMachine::~StateMachine() = default;

void StateMachine::VisitFields(FieldVisitor& v) {
    v.Field("graph", graphPath_);
}

void StateMachine::OnEnable() {
    auto* app = Application::CurrentOrNull();
    if (!app) return;
    // The hooks hold a Ref instead of a plain this and test it on every call, so a call that gets
    // no machine from it does nothing.
    Ref<StateMachine> self(this);
    updateHook_ = app->AddHook(Phase::Update, UpdateOrder::Graphs, [self] {
        if (auto* m = self.Get()) m->RunUpdate();
    });
    lateHook_ = app->AddHook(Phase::LateUpdate, kLateGraphsOrder, [self] {
        if (auto* m = self.Get()) m->RunLateUpdate();
    });
}

void StateMachine::OnDisable() {
    if (auto* app = Application::CurrentOrNull()) {
        if (updateHook_) app->RemoveHook(updateHook_);
        if (lateHook_) app->RemoveHook(lateHook_);
    }
    // Zero means no hook, so a second OnDisable removes nothing.
    updateHook_ = lateHook_ = 0;
}

void StateMachine::Start() {
    // A graph given through LoadGraph before the start takes precedence over the file. If the file
    // is refused, started_ is set all the same, and a graph loaded later starts at once.
    if (!graph_ && !graphPath_.empty()) LoadGraphFile(graphPath_);
    started_ = true;
    StartGraph();
}

void StateMachine::OnDestroy() {
    // The running state ends, so it can let go of what it holds.
    if (graph_) graph_->Stop();
}

void StateMachine::StartGraph() {
    if (!graph_ || graph_->IsActive()) return;
    graph_->AwakeStates();
    graph_->Start();
}

void StateMachine::LoadGraph(const nlohmann::json& graph, const std::string& source) {
    std::string name = GetGameObject() ? GetGameObject()->Name() : std::string("StateMachine");
    // Built before the old graph is touched: if Build throws, the old graph keeps running.
    auto built = GraphLoader::Build(graph, source, *this, name);
    if (graph_) {
        // graph_ still points to the old graph while its end hook runs, so a trigger sent from
        // that hook meets a stopped graph and is recorded there as unhandled.
        graph_->Stop();
        retired_.push_back(std::move(graph_));
    }
    graph_ = std::move(built);
    if (started_) StartGraph();
}

bool StateMachine::LoadGraphFile(std::string_view path) {
    try {
        LoadGraph(GraphLoader::ReadFile(path), std::string(path));
        // Changed only after a successful load, so a refused file leaves the earlier path in
        // place.
        graphPath_ = std::string(path);
        return true;
    } catch (const GraphError& e) {
        Log::Error("{}", e.what());
        return false;
    }
}

void StateMachine::RunUpdate() {
    // Runs only while the update hook is installed, so a disabled machine keeps its replaced
    // graphs until it is enabled again or destroyed.
    retired_.clear();
    if (started_ && graph_) graph_->Update();
}

void StateMachine::RunLateUpdate() {
    if (started_ && graph_) graph_->LateUpdate();
}

bool StateMachine::SendTrigger(std::string_view trigger) {
    if (!graph_) {
        Log::Warning("{}: trigger \"{}\" sent before a graph was loaded",
                     GetGameObject() ? GetGameObject()->Name() : "", trigger);
        return false;
    }
    return graph_->SendTrigger(trigger);
}

std::string StateMachine::CurrentStateName() const {
    return graph_ ? graph_->CurrentStateName() : std::string();
}

std::string StateMachine::CurrentStatePath() const {
    return graph_ ? graph_->CurrentStatePath() : std::string();
}

// A length of 0 empties the history and turns recording off.
void StateMachine::SetHistoryLength(std::size_t length) {
    historyLength_ = length;
    while (history_.size() > historyLength_) history_.pop_front();
}

void StateMachine::Record(GraphRecord record) {
    if (historyLength_ == 0) return;
    // With the default length of 32, the 33rd record pushes out the oldest.
    history_.push_back(std::move(record));
    while (history_.size() > historyLength_) history_.pop_front();
}

namespace {
// Appends one line per variable, then goes into nested graphs that have variables of their own,
// each under its path and two spaces deeper. It covers nested graphs whether or not they are
// running.
void DumpVariables(const StateGraph& g, std::string& out, const std::string& indent) {
    for (auto& v : g.Variables())
        out += indent + v->Name() + " (" + v->Type().name + ") = " + v->Describe() + "\n";
    for (auto& s : g.States())
        if (auto* child = s->NestedGraph(); child && !child->Variables().empty()) {
            out += indent + child->Path() + ":\n";
            DumpVariables(*child, out, indent + "  ");
        }
}
}  // namespace

std::string StateMachine::Dump() const {
    std::string name = GetGameObject() ? GetGameObject()->Name() : std::string("StateMachine");
    std::string out = "StateMachine \"" + name + "\"";
    if (!graph_) return out + ": no graph\n";
    out += " (" + graph_->Source() + "): ";
    out += graph_->IsActive() ? "current \"" + graph_->CurrentStatePath() + "\"" : std::string("not running");
    out += "\n";
    if (!graph_->Variables().empty() || !graph_->States().empty()) {
        // Collected separately so that the heading is left out when no variable was written.
        std::string vars;
        DumpVariables(*graph_, vars, "    ");
        if (!vars.empty()) out += "  variables:\n" + vars;
    }
    out += "  recent:\n";
    for (auto& r : history_) out += "    " + r.Describe() + "\n";
    return out;
}

StateMachine* StateMachine::FindByObjectName(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<StateMachine>() : nullptr;
}

void RegisterFsmComponents() {
    ComponentRegistry::Register<StateMachine>("StateMachine");
    StateRegistry::Register<SubGraphState>("SubGraph");
    StateRegistry::Register<ExitGraphState>("ExitGraph");
}

}  // namespace engine
