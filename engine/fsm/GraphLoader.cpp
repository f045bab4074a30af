/*
 * Turns the JSON of a graph into a linked StateGraph and stops with a GraphError at the first
 * fault it finds. BuildGraph reads the variables, makes the states, connects links and slots, then
 * sets triggers and the start state; the order matters because later steps look up what earlier
 * ones made. For a state that holds a graph it calls itself, and the shared Context carries the
 * chain of graphs being built. Unknown keys are logged and do not stop the load.
 */
#include "engine/fsm/GraphLoader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/fsm/ExitGraphState.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/SubGraphState.h"

using nlohmann::json;

namespace engine {

// Shared by one Build call and the BuildGraph calls nested in it. The size of files is the current
// nesting depth, which is 1 while the outermost graph is read.
struct GraphLoader::Context {
    StateMachine& machine;
    std::vector<std::string> files;  // graph files being read, outermost first
};

namespace {

// Marked noreturn so that a function with a result, such as ReadFile, may end a path in it without
// returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw GraphError(where + ": " + message);
}

// References in state fields name objects of the loaded scenes by path from
// a root ({"ref": "Canvas/Dialog"}) or content resources ({"resource": ...}).
class GraphRefResolver : public RefResolver {
public:
    // Failures are plain errors, not FieldError, so that the field visitor
    // adds the state and the field to the message.
    Object* Resolve(const json& ref, const std::type_info&,
                    Object* (*pick)(GameObject*, const json&)) override {
        // A null reference is valid and leaves the field pointing at nothing.
        if (ref.is_null()) return nullptr;
        if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
            throw std::runtime_error(
                "a reference in a graph file is {\"ref\": \"Root/Child\"} or {\"resource\": \"path\"}");
        auto path = ref["ref"].get<std::string>();
        GameObject* go = FindByPath(path);
        if (!go) throw std::runtime_error("no object at \"" + path + "\" in the loaded scenes");
        try {
            return pick(go, ref);
        } catch (const FieldError& e) {
            throw std::runtime_error(e.what());
        }
    }
    // BuildGraph uses the field visitor in Read mode only, so there is no reference to write out.
    json Encode(Object*) override { return nullptr; }
    Object* LoadResource(std::string_view path, const std::type_info& type) override {
        return Resources::LoadObject(path, std::type_index(type));
    }

private:
    // Looks in the active scene before the persistent one, so the active scene wins when both hold
    // the path. For "Canvas/Dialog" it takes roots named "Canvas" and searches below them for
    // "Dialog". A root without that child does not end the search, because another root may share
    // its name.
    static GameObject* FindByPath(const std::string& path) {
        auto slash = path.find('/');
        // Without a slash, find gives npos and substr takes the whole path as the root name.
        std::string rootName = path.substr(0, slash);
        auto& world = World::Current();
        for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
            for (auto& root : scene->Roots()) {
                if (root->Name() != rootName || root->DestroyPending()) continue;
                if (slash == std::string::npos) return root.get();
                if (auto* found = root->FindByPath(path.substr(slash + 1))) return found;
            }
        }
        return nullptr;
    }
};

// Gives text such as: graphs/Main: state "Menu" (id 3). Nested graphs build their own source from
// it, so their messages show the way in from outside.
std::string StateWhere(const std::string& source, const std::string& name, int id) {
    return source + ": state \"" + name + "\" (id " + std::to_string(id) + ")";
}

// Reads into a long long first, so that 2147483648 fails the range check instead of being narrowed
// to a wrong int. A number written as 3.0 is refused because JSON holds it as a float. Zero
// passes, since links use it for "not connected"; callers that need a real state must deal with it
// themselves.
int ReadId(const json& value, const std::string& where, const std::string& what) {
    if (!value.is_number_integer()) Fail(where, what + " must be an integer state id");
    auto id = value.get<long long>();
    if (id < 0 || id > INT_MAX) Fail(where, what + " is out of range: " + std::to_string(id));
    return static_cast<int>(id);
}

// The size test tells a binding from a constant that is itself an object: {"variable": "x"} binds,
// while {"variable": "x", "y": 1} is read as a constant.
bool IsVariableBinding(const json& value) {
    return value.is_object() && value.size() == 1 && value.contains("variable");
}

// A missing key passes, but a key set to null is refused. The later loops over links and slots
// rely on this check.
void ExpectObject(const json& entry, const char* key, const std::string& where) {
    if (entry.contains(key) && !entry[key].is_object())
        Fail(where, std::string("\"") + key + "\" must be an object");
}

void WarnUnknownKeys(const json& entry, std::initializer_list<const char*> known, const std::string& where) {
    for (auto& [k, v] : entry.items()) {
        if (std::none_of(known.begin(), known.end(), [&](const char* n) { return k == n; }))
            Log::Warning("{}: unknown key \"{}\"", where, k);
    }
}

}  // namespace

// A bad path, a missing or unreadable file and broken JSON all reach the caller as a GraphError
// that starts with the path.
json GraphLoader::ReadFile(std::string_view path) {
    std::string p(path);
    std::optional<std::filesystem::path> file;
    try {
        static const std::vector<std::string> kExtensions{".json"};
        file = Resources::Find(path, kExtensions);
    } catch (const ResourcePathError& e) {
        Fail(p, e.what());
    }
    if (!file) Fail(p, "graph file not found");
    std::ifstream in(*file, std::ios::binary);
    if (!in) Fail(p, "cannot open the graph file");
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::parse_error& e) {
        Fail(p, std::string("not valid JSON: ") + e.what());
    }
}

std::unique_ptr<StateGraph> GraphLoader::Build(const json& graph, const std::string& source,
                                               StateMachine& machine, const std::string& defaultName) {
    // The source opens the chain, so a nested state that names the same path is caught as an
    // inclusion loop.
    Context ctx{machine, {source}};
    return BuildGraph(graph, source, ctx, nullptr, nullptr, defaultName);
}

// A null host marks the outermost graph. Nested graphs are built during the first pass, so a child
// is complete, with its own links checked, before the links of its host are read.
std::unique_ptr<StateGraph> GraphLoader::BuildGraph(const json& j, const std::string& source, Context& ctx,
                                                    StateGraph* parent, State* host,
                                                    const std::string& defaultName) {
    if (!j.is_object()) Fail(source, "a graph is a JSON object");
    std::string name = defaultName;
    if (j.contains("name")) {
        if (!j["name"].is_string()) Fail(source, "\"name\" must be a string");
        name = j["name"].get<std::string>();
    }
    auto g = std::make_unique<StateGraph>(ctx.machine, parent, host, name, source);

    // Variables come first: slots and flexible fields bind to them.
    if (j.contains("variables")) {
        const json& vars = j["variables"];
        if (!vars.is_array()) Fail(source, "\"variables\" must be an array");
        if (vars.size() > kMaxVariables) Fail(source, "too many variables");
        for (auto& v : vars) {
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
                !v["type"].is_string())
                Fail(source, "a variable is {\"name\": ..., \"type\": ...}");
            auto vname = v["name"].get<std::string>();
            auto tname = v["type"].get<std::string>();
            std::string where = source + ": variable \"" + vname + "\"";
            if (vname.empty()) Fail(source, "a variable has an empty name");
            for (auto& existing : g->variables_)
                if (existing->Name() == vname) Fail(where, "declared twice");
            const VariableType* type = VariableTypes::Find(tname);
            if (!type) Fail(where, "unknown type \"" + tname + "\"");
            std::any value;
            if (v.contains("value")) {
                // A type without a read function can still be declared, but only without "value";
                // it then starts from makeDefault.
                if (!type->read) Fail(where, "type " + tname + " takes no initial value in a graph file");
                try {
                    value = type->read(v["value"]);
                } catch (const std::exception& e) {
                    Fail(where,
                         "initial value " + v["value"].dump() + " is not a " + tname + ": " + e.what());
                }
            } else {
                value = type->makeDefault();
            }
            g->variables_.push_back(std::make_unique<Variable>(vname, *type, std::move(value)));
            WarnUnknownKeys(v, {"name", "type", "value"}, where);
        }
    }

    // The check for an empty array also protects the default start below, which takes the first
    // state.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        Fail(source, "\"states\" must be a non-empty array");
    const json& states = j["states"];
    if (states.size() > kMaxStates) Fail(source, "too many states");

    // First pass: make every state and read its fields, so links may point forward.
    std::vector<std::string> wheres;
    GraphRefResolver resolver;
    std::set<int> ids;
    for (auto& entry : states) {
        if (!entry.is_object()) Fail(source, "a state entry must be a JSON object");
        if (!entry.contains("id")) Fail(source, "a state entry has no \"id\"");
        int id = ReadId(entry["id"], source, "\"id\"");
        bool hostsGraph = entry.contains("graph");
        // A state with a "graph" may leave out its class; others are refused further down when the
        // class is still empty.
        std::string cls = hostsGraph ? "SubGraph" : "";
        if (entry.contains("class")) {
            if (!entry["class"].is_string())
                Fail(source, "state id " + std::to_string(id) + ": \"class\" must be a string");
            cls = entry["class"].get<std::string>();
        }
        std::string sname = cls;
        if (entry.contains("name")) {
            if (!entry["name"].is_string())
                Fail(source, "state id " + std::to_string(id) + ": \"name\" must be a string");
            sname = entry["name"].get<std::string>();
        }
        // Reached by an empty "name", or by an entry with no class that is about to be refused but
        // still needs a label. Id 7 becomes "State7".
        if (sname.empty()) sname = "State" + std::to_string(id);
        std::string where = StateWhere(source, sname, id);
        if (id == 0) Fail(where, "id 0 means \"not connected\" and cannot name a state");
        if (!ids.insert(id).second) Fail(where, "the id is used by another state of this graph");
        if (cls.empty()) Fail(where, "no \"class\"");
        auto state = StateRegistry::Create(cls);
        if (!state) Fail(where, "unknown state class \"" + cls + "\"");
        auto* sub = dynamic_cast<SubGraphState*>(state.get());
        // Compares what the entry has with what the registry created: a nested graph needs a
        // SubGraphState to own it, and such a state cannot be without one.
        if (hostsGraph != (sub != nullptr))
            Fail(where, hostsGraph ? "a state with a \"graph\" must be of class SubGraph"
                                   : "a SubGraph state needs a \"graph\"");
        // The raw pointer stays valid after the return, because moving the unique_ptr does not
        // move the StateGraph.
        state->graph_ = g.get();
        state->id_ = id;
        state->className_ = cls;
        state->SetName(sname);
        ExpectObject(entry, "fields", where);
        ExpectObject(entry, "links", where);
        ExpectObject(entry, "slots", where);
        WarnUnknownKeys(entry, {"id", "class", "name", "fields", "links", "slots", "graph"}, where);

        // Missing fields are read as an empty object, so the visitor runs the same way for each
        // state.
        json fields = entry.contains("fields") ? entry["fields"] : json::object();
        try {
            FieldVisitor visitor(FieldVisitor::Mode::Read, fields, &resolver, where);
            state->VisitFields(visitor);
            for (FlexibleBase* flex : state->flexibles_) {
                // A field left out keeps the initial constant given by the state class.
                if (!fields.contains(flex->Name())) continue;
                const json& value = fields[flex->Name()];
                if (IsVariableBinding(value)) {
                    if (!value["variable"].is_string())
                        Fail(where, "field \"" + flex->Name() + "\": a variable is named by a string");
                    auto vname = value["variable"].get<std::string>();
                    Variable* var = g->FindVariable(vname);
                    if (!var)
                        Fail(where,
                             "field \"" + flex->Name() + "\" names a missing variable \"" + vname + "\"");
                    // Checked at load time because Flexible::Get later reads the variable as its
                    // own type, with no conversion.
                    if (!var->Is(flex->Type()))
                        Fail(where, "field \"" + flex->Name() + "\" is " +
                                        VariableTypes::NameOf(flex->Type()) + " but variable \"" + vname +
                                        "\" is " + var->Type().name);
                    flex->variable_ = var;
                } else {
                    try {
                        flex->ReadConstant(value, visitor);
                    } catch (const FieldError&) {
                        // A FieldError goes on to the outer handler with its text unchanged. Other
                        // exceptions do not name the field, so the next handler adds it.
                        throw;
                    } catch (const std::exception& e) {
                        Fail(where, "field \"" + flex->Name() + "\": " + e.what());
                    }
                }
            }
            // Flexible fields were looked up directly in the JSON, so the visitor may report them
            // as unvisited; their names are filtered out before a warning is logged.
            for (auto& k : visitor.UnvisitedKeys()) {
                bool flexible = std::any_of(state->flexibles_.begin(), state->flexibles_.end(),
                                            [&](FlexibleBase* f) { return f->Name() == k; });
                if (!flexible) Log::Warning("{}: unknown field \"{}\"", where, k);
            }
        } catch (const FieldError& e) {
            // Only FieldError is converted here. A GraphError thrown by Fail inside the block is
            // not a FieldError and passes through as it is.
            throw GraphError(e.what());
        }

        if (sub) {
            const json& nested = entry["graph"];
            // The outermost graph counts as one, so with a limit of 16 a chain may hold it and 15
            // graphs inside it. This also ends a loop that the path comparison below does not see,
            // such as one file named both with and without ".json".
            if (static_cast<int>(ctx.files.size()) >= kMaxNesting) Fail(where, "graphs nest too deep");
            if (nested.is_string()) {
                auto path = nested.get<std::string>();
                if (std::find(ctx.files.begin(), ctx.files.end(), path) != ctx.files.end())
                    Fail(where, "graph \"" + path + "\" includes itself");
                json child = ReadFile(path);
                // The path is on the chain only while its graph is being built. Two sibling states
                // may therefore use the same file; what is refused is a file inside itself.
                ctx.files.push_back(path);
                // The host is not in states_ yet, but its address can be handed down: moving the
                // unique_ptr later does not move the State.
                sub->child_ = BuildGraph(child, path, ctx, g.get(), state.get(), sname);
                ctx.files.pop_back();
            } else if (nested.is_object()) {
                // An inline graph has no path, so the description of its state takes the place and
                // counts towards the depth.
                ctx.files.push_back(where);
                sub->child_ = BuildGraph(nested, where + ": graph", ctx, g.get(), state.get(), sname);
                ctx.files.pop_back();
            } else {
                Fail(where, "\"graph\" is a graph file path or an inline graph object");
            }
        }
        // Grows in step with states_, so one index finds the JSON entry, the state and its message
        // prefix in the second pass.
        wheres.push_back(where);
        g->states_.push_back(std::move(state));
    }

    // Second pass: links and slots.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const json& entry = states[i];
        State* state = g->states_[i].get();
        const std::string& where = wheres[i];
        if (entry.contains("links")) {
            for (auto& [lname, target] : entry["links"].items()) {
                StateLink* link = state->FindLink(lname);
                if (!link) {
                    if (!state->TakesLinksFromFile())
                        Fail(where, "class " + state->ClassName() + " has no link \"" + lname + "\"");
                    // The StateLink constructor enters the link in the state's links_, where
                    // FindLink sees it; fileLinks_ is what owns it.
                    state->fileLinks_.push_back(std::make_unique<StateLink>(state, lname));
                    link = state->fileLinks_.back().get();
                }
                // Null and 0 both leave the link unconnected, with a null target. Another id must
                // belong to a state of this same graph.
                int id = target.is_null() ? 0 : ReadId(target, where, "link \"" + lname + "\"");
                link->targetId_ = id;
                link->target_ = nullptr;
                if (id != 0) {
                    link->target_ = g->FindState(id);
                    if (!link->target_)
                        Fail(where, "link \"" + lname + "\" leads to missing state id " + std::to_string(id));
                }
            }
        }
        if (entry.contains("slots")) {
            for (auto& [slotName, varName] : entry["slots"].items()) {
                StateSlot* slot = state->FindSlot(slotName);
                if (!slot) Fail(where, "class " + state->ClassName() + " has no slot \"" + slotName + "\"");
                // A null leaves the slot unbound, but the slot name must exist even then.
                if (varName.is_null()) continue;
                if (!varName.is_string())
                    Fail(where, "slot \"" + slotName + "\" is bound by a variable name");
                auto vname = varName.get<std::string>();
                Variable* var = g->FindVariable(vname);
                if (!var)
                    Fail(where, "slot \"" + slotName + "\" is bound to a missing variable \"" + vname + "\"");
                if (!var->Is(slot->Type()))
                    Fail(where, "slot \"" + slotName + "\" is " + VariableTypes::NameOf(slot->Type()) +
                                    " but variable \"" + vname + "\" is " + var->Type().name);
                slot->variable_ = var;
            }
        }
        // A nested graph's exits must name links its host has.
        if (auto* child = state->NestedGraph()) {
            // Runs after this state's own links are read, because a host may get its links from
            // the file just above. It looks only one level down: deeper graphs had the same check
            // when their own host was handled. The link has to exist but may be unconnected.
            for (auto& cs : child->states_) {
                auto* exit = dynamic_cast<ExitGraphState*>(cs.get());
                if (exit && !state->FindLink(exit->link))
                    Fail(StateWhere(child->Source(), cs->Name(), cs->Id()),
                         "leaves by link \"" + exit->link + "\", which its host \"" + state->Name() +
                             "\" does not have");
            }
        }
    }
    // Without a host there is no state whose link an exit could follow.
    if (!host) {
        for (auto& s : g->states_)
            if (dynamic_cast<ExitGraphState*>(s.get()))
                Fail(StateWhere(source, s->Name(), s->Id()), "ExitGraph is only for nested graphs");
    }

    if (j.contains("triggers")) {
        const json& triggers = j["triggers"];
        if (!triggers.is_object()) Fail(source, "\"triggers\" must be an object of trigger name to state id");
        if (triggers.size() > kMaxTriggers) Fail(source, "too many triggers");
        for (auto& [tname, target] : triggers.items()) {
            std::string where = source + ": trigger \"" + tname + "\"";
            // Unlike a link, a trigger cannot be left unconnected: 0 passes ReadId, but no state
            // has that id, so the lookup fails.
            int id = ReadId(target, where, "the target");
            State* s = g->FindState(id);
            if (!s) Fail(where, "leads to missing state id " + std::to_string(id));
            g->triggers_.emplace(tname, s);
        }
    }

    // Read last, when the states exist. Without "start" the graph begins at the first state in
    // file order, whatever its id.
    if (j.contains("start")) {
        int id = ReadId(j["start"], source, "\"start\"");
        g->start_ = g->FindState(id);
        if (!g->start_) Fail(source, "\"start\" names missing state id " + std::to_string(id));
    } else {
        g->start_ = g->states_.front().get();
    }
    WarnUnknownKeys(j, {"name", "start", "variables", "states", "triggers"}, source);
    return g;
}

}  // namespace engine
