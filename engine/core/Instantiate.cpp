/*
 * Turns JSON entries into object trees and live trees back into entries, so that copying an object
 * is a write followed by a build. Building takes two passes: Build creates objects and components
 * and queues component fields in pending_, then ResolveFields reads them through a FieldVisitor,
 * which calls back into the Instantiator for references. All roots must therefore be built before
 * ResolveFields runs, and trees go to World after it. Serializer is the opposite resolver: it
 * encodes references, and its reading methods return nullptr.
 */
#include "engine/core/Instantiate.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using nlohmann::json;

namespace engine {

namespace detail {
Object* PickGameObject(GameObject* go, const json&) { return go; }

// An explicit "componentIndex" wins over a class name; with neither, the first component that
// matches() accepts is taken. A component of the wrong type at a valid index gives nullptr, while
// a bad index or a failed search by class throws.
Object* PickComponent(GameObject* go, const json& ref, bool (*matches)(Component*)) {
    const auto& comps = go->Components();
    if (ref.contains("componentIndex")) {
        // Read as signed, so -1 fails the range test instead of wrapping to a huge index.
        auto i = ref["componentIndex"].get<long long>();
        if (i < 0 || static_cast<size_t>(i) >= comps.size())
            throw FieldError("component index " + std::to_string(i) + " out of range on \"" + go->Name() + "\"");
        Component* c = comps[static_cast<size_t>(i)].get();
        return matches(c) ? c : nullptr;
    }
    std::string wanted = ref.value("component", std::string());
    for (auto& c : comps) {
        if (!matches(c.get())) continue;
        if (wanted.empty() || ComponentRegistry::NameOf(*c) == wanted) return c.get();
    }
    throw FieldError("object \"" + go->Name() + "\" has no component " + (wanted.empty() ? "of the wanted type" : wanted));
}
}  // namespace detail

std::vector<std::string> FieldVisitor::UnvisitedKeys() const {
    std::vector<std::string> out;
    if (!node_.is_object()) return out;
    for (auto& [k, v] : node_.items())
        if (std::find(visited_.begin(), visited_.end(), k) == visited_.end()) out.push_back(k);
    return out;
}

// Builds object trees from entries, then reads their fields once every object
// of the file exists, so references may point forward.
class Instantiator : public RefResolver {
public:
    explicit Instantiator(std::string context) : context_(std::move(context)) {}

    // The caller owns the returned tree and must keep it alive until ResolveFields is done, since
    // roots_ and pending_ hold raw pointers into it.
    std::unique_ptr<GameObject> BuildRoot(const json& entry) {
        auto root = Build(entry, nullptr, "");
        roots_.push_back(root.get());
        return root;
    }

    void ResolveFields() {
        for (auto& p : pending_) {
            if (!p.component->Alive()) continue;
            FieldVisitor v(FieldVisitor::Mode::Read, p.fields, this, p.where);
            p.component->VisitFields(v);
            // An unknown key only warns, so a file with a surplus field still loads.
            for (auto& k : v.UnvisitedKeys()) Log::Warning("{}: unknown field \"{}\"", p.where, k);
        }
        pending_.clear();
    }

    // "ref" paths are looked up among this instantiator's own roots, "instance" ids among all live
    // objects. `pick` then narrows the game object found to what the field wants.
    Object* Resolve(const json& ref, const std::type_info&, Object* (*pick)(GameObject*, const json&)) override {
        if (ref.is_null()) return nullptr;
        if (!ref.is_object()) throw FieldError("a reference is an object with \"ref\", \"resource\" or \"instance\"");
        if (ref.contains("ref")) {
            GameObject* go = FindPath(ref["ref"].get<std::string>());
            return pick(go, ref);
        }
        if (ref.contains("instance")) {
            Object* o = Object::FindByInstanceId(ref["instance"].get<std::uint64_t>());
            if (!o) return nullptr;  // the original's target is gone; the copy's field is empty too
            // An id that names a game object may come with a "componentIndex", which pick() reads;
            // another kind of object is the target itself.
            if (auto* go = dynamic_cast<GameObject*>(o)) return pick(go, ref);
            return o;
        }
        if (ref.contains("resource")) return nullptr;  // handled by the typed path below
        throw FieldError("unknown reference form " + ref.dump());
    }

    json Encode(Object*) override { return nullptr; }

    Object* LoadResource(std::string_view path, const std::type_info& type) override {
        return Resources::LoadObject(path, std::type_index(type));
    }

private:
    // Fields waiting for the second pass. `fields` is a copy of the JSON, and `where` is the
    // prefix for messages about it.
    struct Pending {
        Component* component;
        json fields;
        std::string where;
    };

    // Builds one object, its components and then its children by recursion. `go` owns the subtree,
    // so an exception frees what was built so far.
    std::unique_ptr<GameObject> Build(const json& entry, GameObject* parent, const std::string& parentPath) {
        if (!entry.is_object()) throw FieldError(context_ + ": an object entry must be a JSON object");
        std::unique_ptr<GameObject> go;
        if (entry.contains("template")) {
            auto path = entry["template"].get<std::string>();
            auto* t = Resources::Load<Template>(path);
            if (!t) throw FieldError(context_ + ": template \"" + path + "\" not found");
            // The count is handed to the nested instantiator and taken back afterwards, so it
            // measures nesting, not the number of templates: 40 side by side are fine, a 33rd
            // level throws.
            if (++depth_ > 32) throw FieldError(context_ + ": templates nest too deep (a template that includes itself?)");
            // A template gets its own instantiator, so "#" and name paths inside it start at its
            // own root and not at the including file's.
            Instantiator nested(t->Path());
            nested.depth_ = depth_;
            go = nested.BuildRoot(t->Root());
            // The template's fields are read now, while those of the including entry wait in
            // pending_. A "Transform" block in the entry is thus applied later, over the
            // template's values.
            nested.ResolveFields();
            --depth_;
        } else {
            go = World::Current().CreateDetached(entry.value("name", std::string("GameObject")));
        }
        if (entry.contains("name")) go->SetName(entry["name"].get<std::string>());
        std::string path = parentPath.empty() ? go->Name() : parentPath + "/" + go->Name();
        std::string where = context_ + ": " + path;
        try {
            // The defaults are the object's current values, so a template's settings stay unless
            // the entry states its own.
            go->activeSelf_ = entry.value("active", go->activeSelf_);
            go->tag_ = entry.value("tag", go->tag_);
            go->layer_ = entry.value("layer", go->layer_);
            // The parent link is set before components are attached, and detached_ stays with the
            // root alone. The parent takes ownership only after Build returns the finished child.
            if (parent) {
                go->detached_ = false;
                go->parent_ = parent;
            }
            if (entry.contains("components")) {
                for (auto& ce : entry["components"]) BuildComponent(*go, ce, where);
            }
        } catch (const FieldError&) {
            throw;
        } catch (const std::exception& e) {
            // JSON type errors and the like gain the object's path here; a FieldError passes
            // unchanged.
            throw FieldError(where + ": " + e.what());
        }
        if (entry.contains("children")) {
            for (auto& child : entry["children"]) {
                auto c = Build(child, go.get(), path);
                go->children_.push_back(std::move(c));
            }
        }
        return go;
    }

    void BuildComponent(GameObject& go, const json& ce, const std::string& where) {
        std::string type = ce.at("type").get<std::string>();
        Component* c = nullptr;
        // An object has one Transform, so this entry configures the existing one instead of adding
        // a second.
        if (type == "Transform") {
            c = go.GetTransform();
        } else {
            auto made = ComponentRegistry::Create(type);
            if (!made) throw FieldError(where + ": unknown component class \"" + type + "\"");
            // Set before attaching, so World sees the final flag when it is told of the component.
            made->enabled_ = ce.value("enabled", true);
            c = go.AttachComponent(std::move(made));
        }
        if (ce.contains("fields")) pending_.push_back({c, ce["fields"], where + " [" + type + "]"});
    }

    GameObject* FindPath(const std::string& path) {
        if (!path.empty() && path[0] == '#') {
            // "#" is the first root, "#/2/0" its third child's first child.
            if (roots_.empty()) throw FieldError("reference \"" + path + "\" before any object");
            GameObject* g = roots_.front();
            size_t pos = 1;
            // For "#/2/0", the first round reads index 2 and leaves pos at the second slash; the
            // next reads 0 and leaves pos at the end, which stops the loop.
            while (pos < path.size()) {
                if (path[pos] != '/') throw FieldError("bad index path \"" + path + "\"");
                ++pos;
                size_t end = path.find('/', pos);
                if (end == std::string::npos) end = path.size();
                size_t idx = 0;
                auto [p, ec] = std::from_chars(path.data() + pos, path.data() + end, idx);
                // The number must fill the whole part: "2x", "-1" and an empty part are all
                // refused.
                if (ec != std::errc() || p != path.data() + end || idx >= g->children_.size())
                    throw FieldError("bad index path \"" + path + "\"");
                g = g->children_[idx].get();
                pos = end;
            }
            return g;
        }
        std::string_view rest(path);
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        // Roots may share a name, so when the rest of the path is not found under one, the next
        // root of that name is tried.
        for (auto* r : roots_) {
            if (r->Name() != first) continue;
            GameObject* g = slash == std::string_view::npos ? r : r->FindByPath(rest.substr(slash + 1));
            if (g) return g;
        }
        throw FieldError("reference to \"" + path + "\": no such object in " + context_);
    }

    std::string context_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    int depth_ = 0;
};

namespace {

// Writes live objects as entries; references inside the written tree become
// index paths, the rest instance ids.
class Serializer : public RefResolver {
public:
    explicit Serializer(const GameObject& root) : root_(root) {}

    json Write(const GameObject& go) {
        json e;
        e["name"] = go.Name();
        e["active"] = go.ActiveSelf();
        e["tag"] = go.Tag();
        e["layer"] = go.Layer();
        json comps = json::array();
        for (auto& c : go.Components()) {
            if (!c->Alive()) continue;
            std::string type = ComponentRegistry::NameOf(*c);
            // A class without a registered name could not be created again, so it is logged and
            // left out while the rest is still written.
            if (type.empty()) {
                Log::Error("cannot copy {} on \"{}\": its class is not registered", typeid(*c).name(), go.Name());
                continue;
            }
            json ce;
            ce["type"] = type;
            ce["enabled"] = c->Enabled();
            json fields = json::object();
            FieldVisitor v(FieldVisitor::Mode::Write, fields, this, go.HierarchyPath());
            c->VisitFields(v);
            ce["fields"] = std::move(fields);
            comps.push_back(std::move(ce));
        }
        e["components"] = std::move(comps);
        json children = json::array();
        for (auto& ch : go.Children())
            if (ch->Alive()) children.push_back(Write(*ch));
        e["children"] = std::move(children);
        return e;
    }

    Object* Resolve(const json&, const std::type_info&, Object* (*)(GameObject*, const json&)) override {
        return nullptr;
    }
    Object* LoadResource(std::string_view, const std::type_info&) override { return nullptr; }

    // A component is written as its game object plus its position there, such as {"ref": "#/2/0",
    // "componentIndex": 1}. Targets outside the tree keep their instance id, so the copy points at
    // the same live object. A component without a game object is written by its own id.
    json Encode(Object* o) override {
        if (!o) return nullptr;
        GameObject* go = dynamic_cast<GameObject*>(o);
        Component* comp = dynamic_cast<Component*>(o);
        if (comp) go = comp->GetGameObject();
        if (go) {
            if (auto path = IndexPath(*go)) {
                json r{{"ref", *path}};
                if (comp) {
                    auto& cs = go->Components();
                    for (size_t i = 0; i < cs.size(); ++i)
                        if (cs[i].get() == comp) r["componentIndex"] = i;
                }
                return r;
            }
            json r{{"instance", go->InstanceId()}};
            if (comp) {
                auto& cs = go->Components();
                for (size_t i = 0; i < cs.size(); ++i)
                    if (cs[i].get() == comp) r["componentIndex"] = i;
            }
            return r;
        }
        return json{{"instance", o->InstanceId()}};
    }

private:
    // Climbs from `go` to root_, noting the position at each level, and gives nullopt if the top
    // is reached without meeting root_. The positions come bottom up, so 0 then 2 is reversed into
    // "#/2/0"; root_ itself is "#".
    std::optional<std::string> IndexPath(const GameObject& go) {
        std::vector<size_t> idx;
        const GameObject* g = &go;
        while (g != &root_) {
            const GameObject* p = g->Parent();
            if (!p) return std::nullopt;
            auto& cs = p->Children();
            size_t i = 0;
            while (i < cs.size() && cs[i].get() != g) ++i;
            idx.push_back(i);
            g = p;
        }
        std::string s = "#";
        for (auto it = idx.rbegin(); it != idx.rend(); ++it) s += "/" + std::to_string(*it);
        return s;
    }

    const GameObject& root_;
};

GameObject* BuildAndAttach(const json& entry, const std::string& context, Transform* parent) {
    Instantiator inst(context);
    auto root = inst.BuildRoot(entry);
    // If a field fails to read, this throws before Attach and `root` frees the tree.
    inst.ResolveFields();
    return World::Current().Attach(std::move(root), parent ? parent->GetGameObject() : nullptr);
}

}  // namespace

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    return BuildAndAttach(tmpl.Root(), tmpl.Path(), parent);
}

json SerializeObject(const GameObject& original) {
    Serializer s(original);
    return s.Write(original);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // The entry is complete before building starts, so `parent` may lie inside `original` without
    // the copy containing itself.
    return BuildAndAttach(SerializeObject(original), "copy of " + original.HierarchyPath(), parent);
}

std::vector<std::unique_ptr<GameObject>> BuildSceneObjects(const json& sceneFile, const std::string& context) {
    if (!sceneFile.is_object()) throw FieldError(context + ": a scene file is a JSON object");
    // One instantiator serves all roots, so a named reference can reach from one root into
    // another, even a later one.
    Instantiator inst(context);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (sceneFile.contains("objects")) {
        if (!sceneFile["objects"].is_array()) throw FieldError(context + ": \"objects\" must be an array");
        for (auto& e : sceneFile["objects"]) roots.push_back(inst.BuildRoot(e));
    }
    inst.ResolveFields();
    return roots;
}

void AttachSceneObjects(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene) {
    // Each root's ownership moves to World in file order.
    for (auto& r : roots) World::Current().Attach(std::move(r), nullptr, &scene);
}

}  // namespace engine
