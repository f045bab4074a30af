/*
 * Reads a JSON description of views, popups and events, and later finds the scene objects behind
 * its names. Parsing fills the table of targets first, because the events' actions are checked
 * against it, and throws on the first mistake, so a caller never receives a half-read map. Only
 * paths are stored; the objects are looked up on each Resolve call and need not exist while the
 * data is parsed.
 */
#include "engine/uinav/NavigationMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using nlohmann::json;

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw NavigationError(where + ": " + message);
}

std::vector<std::string> ReadNames(const json& action, const char* key, const std::string& where) {
    std::vector<std::string> out;
    // An absent key means an empty list, so an action names only what it needs. The test also has
    // to come before the lookup, because reading a missing key from a const json object is
    // undefined.
    if (!action.contains(key)) return out;
    const json& list = action[key];
    if (!list.is_array()) Fail(where, std::string("\"") + key + "\" must be an array of names");
    if (list.size() > NavigationMap::kMaxEntries)
        Fail(where, std::string("too many names in \"") + key + "\"");
    for (auto& n : list) {
        if (!n.is_string()) Fail(where, std::string("\"") + key + "\" must be an array of names");
        out.push_back(n.get<std::string>());
    }
    return out;
}

// The first part of the path is a root's name and the rest is searched below it: \"UI/Menu\" looks
// for Menu under a root called UI. The active scene comes before the persistent one.
GameObject* FindFromRoots(std::string_view path) {
    auto* world = World::CurrentOrNull();
    if (!world || path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : {&world->ActiveScene(), &world->PersistentScene()}) {
        for (auto& root : scene->Roots()) {
            if (root->Name() != rootName || root->DestroyPending()) continue;
            if (slash == std::string_view::npos) return root.get();
            // Several roots may share a name, so a miss below one goes on to the next instead of
            // ending the search.
            if (auto* found = root->FindByPath(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

}  // namespace

NavigationMap NavigationMap::Parse(const json& data, std::string source, GameObject* base) {
    NavigationMap map;
    map.source_ = std::move(source);
    // Remembers that a base was given even after that object is destroyed. Resolve then returns
    // null instead of falling back to a search from the roots.
    map.hasBase_ = base != nullptr;
    map.base_ = Ref<GameObject>(base);
    // Refers to the map's copy because source has been moved from.
    const std::string& where = map.source_;
    if (!data.is_object()) Fail(where, "navigation data is a JSON object");
    // Unknown keys are errors, so a misspelt group does not pass unnoticed.
    for (auto& [key, value] : data.items())
        if (key != "views" && key != "popups" && key != "events") Fail(where, "unknown key \"" + key + "\"");

    for (const char* group : {"views", "popups"}) {
        if (!data.contains(group)) continue;
        const json& entries = data[group];
        if (!entries.is_object())
            Fail(where, std::string("\"") + group + "\" must be an object of name to object path");
        // The limit is shared: views already stored count against the popups.
        if (map.targets_.size() + entries.size() > kMaxEntries) Fail(where, "too many views");
        bool popup = std::string_view(group) == "popups";
        for (auto& [name, path] : entries.items()) {
            if (!path.is_string())
                Fail(where, std::string(group) + " \"" + name + "\": the object path must be a string");
            // Views and popups share one set of names, since actions refer to either by name
            // alone.
            if (map.targets_.count(name))
                Fail(where, "\"" + name + "\" is named twice among the views and popups");
            map.targets_.emplace(name, Target{path.get<std::string>(), popup});
        }
    }

    if (data.contains("events")) {
        const json& events = data["events"];
        if (!events.is_object()) Fail(where, "\"events\" must be an object of event name to action");
        if (events.size() > kMaxEntries) Fail(where, "too many events");
        for (auto& [event, a] : events.items()) {
            std::string ewhere = where + ": event \"" + event + "\"";
            if (!a.is_object()) Fail(ewhere, "an event's action is a JSON object");
            for (auto& [key, value] : a.items())
                if (key != "show" && key != "hide" && key != "popup" && key != "hidePopups")
                    Fail(ewhere, "unknown key \"" + key + "\"");
            Action action;
            action.show = ReadNames(a, "show", ewhere);
            action.hide = ReadNames(a, "hide", ewhere);
            action.popup = ReadNames(a, "popup", ewhere);
            if (a.contains("hidePopups")) {
                const json& hp = a["hidePopups"];
                // Comparing a json value with a string is simply false for other types, so an
                // array falls through to the branches below.
                if (hp == "all") {
                    action.hidePopups = HidePopups::All;
                } else if (hp == "top") {
                    action.hidePopups = HidePopups::Top;
                } else if (hp.is_array()) {
                    action.hidePopups = HidePopups::Named;
                    action.hidePopupNames = ReadNames(a, "hidePopups", ewhere);
                } else {
                    Fail(ewhere, "\"hidePopups\" is \"all\", \"top\" or an array of popup names");
                }
            }
            // wantPopup is 1 for names that must be popups, 0 for names that must not be, and -1
            // where either will do.
            auto check = [&](const std::vector<std::string>& names, const char* key, int wantPopup) {
                for (auto& n : names) {
                    auto it = map.targets_.find(n);
                    if (it == map.targets_.end())
                        Fail(ewhere, std::string(key) + " names unknown view \"" + n + "\"");
                    if (wantPopup == 1 && !it->second.popup)
                        Fail(ewhere, std::string(key) + ": \"" + n + "\" is not a popup");
                    if (wantPopup == 0 && it->second.popup)
                        Fail(ewhere, std::string(key) + ": \"" + n + "\" is a popup");
                }
            };
            check(action.show, "\"show\"", 0);
            check(action.hide, "\"hide\"", -1);
            check(action.popup, "\"popup\"", 1);
            // The list is empty unless hidePopups was an array, and an empty list passes.
            check(action.hidePopupNames, "\"hidePopups\"", 1);
            map.events_.emplace(event, std::move(action));
        }
    }
    return map;
}

// The result points into the map's own table, so it must not be used after the map is gone.
const NavigationMap::Action* NavigationMap::FindEvent(std::string_view event) const {
    auto it = events_.find(event);
    return it == events_.end() ? nullptr : &it->second;
}

const NavigationMap::Target* NavigationMap::FindTarget(std::string_view name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : &it->second;
}

GameObject* NavigationMap::Resolve(std::string_view name) const {
    const Target* t = FindTarget(name);
    if (!t) return nullptr;
    if (!hasBase_) return FindFromRoots(t->path);
    GameObject* base = base_.Get();
    if (!base) return nullptr;
    // With a base, an empty path or \".\" means the base itself. Without one, an empty path finds
    // nothing.
    if (t->path.empty() || t->path == ".") return base;
    return base->FindByPath(t->path);
}

}  // namespace engine
