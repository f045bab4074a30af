/*
 * Runs the object hierarchy and the component lifecycle. A root object is owned by its scene's
 * list and a child by its parent's, and Detach and Attach move that ownership. Adding, activating,
 * enabling and reparenting lead into AwakeAndEnable or an OnDisable call, while flags on the
 * component record which callbacks have run. Deferred Destroy only marks and queues; the real
 * teardown notifies the subtree, empties its Refs and parks the memory in graveyards.
 * FlushDestroyed frees those, so it must run when no component callback is still on the stack.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// The first World constructed keeps this slot until it is destroyed; another one built meanwhile
// does not take it over.
World* g_current = nullptr;

// Looks at the ancestors too, because Destroy flags only the object it was given: with A pending,
// its child A1 carries no flag but must stop getting callbacks as well.
bool PendingInChain(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent())
        if (g->DestroyPending()) return true;
    return false;
}
}  // namespace

// An exception ends only the callback that threw it. Callers set their flags before the call, so a
// Start that throws is logged once and not tried again.
void InvokeGuarded(const char* what, Component& c, void (Component::*callback)()) {
    try {
        (c.*callback)();
    } catch (const std::exception& e) {
        auto* go = c.GetGameObject();
        Log::Error("{} of {} on \"{}\" failed: {}", what, typeid(c).name(), go ? go->HierarchyPath() : std::string("?"),
                   e.what());
    } catch (...) {
        Log::Error("{} of {} failed with an unknown exception", what, typeid(c).name());
    }
}

World::World()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    if (!g_current) g_current = this;
}

World::~World() {
    // Clear comes first because OnDisable and OnDestroy run inside it and may still ask for
    // World::Current().
    Clear();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no engine World: create an Application first");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// ---- hierarchy ----

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    auto go = CreateDetached(std::move(name));
    return Attach(std::move(go), parent);
}

std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->SetName(std::move(name));
    go->detached_ = true;
    auto t = std::make_unique<Transform>();
    // Wired by hand instead of through OnComponentAdded, so that no callback can run before
    // Attach.
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    return go;
}

GameObject* World::Attach(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene) {
    GameObject* raw = go.get();
    raw->detached_ = false;
    raw->parent_ = parent;
    if (parent) {
        // Only roots carry a scene pointer. SiblingList uses parent_ and scene_ to find the owning
        // list, so both must be right before Activate runs callbacks.
        raw->scene_ = nullptr;
        parent->children_.push_back(std::move(go));
    } else {
        Scene* s = scene ? scene : active_.get();
        raw->scene_ = s;
        s->roots_.push_back(std::move(go));
    }
    raw->transform_->MarkDirty();
    Activate(*raw);
    return raw;
}

World::ObjList& World::SiblingList(GameObject& go) {
    if (go.parent_) return go.parent_->children_;
    if (!go.scene_) throw std::logic_error("object is not in a scene");
    return go.scene_->roots_;
}
const World::ObjList& World::SiblingList(const GameObject& go) const {
    return const_cast<World*>(this)->SiblingList(const_cast<GameObject&>(go));
}

// Leaves parent_ and scene_ as they were, so the caller must reinsert the object or update them.
// SetSiblingIndex relies on the old values to find the same list again.
std::unique_ptr<GameObject> World::Detach(GameObject& go) {
    auto& list = SiblingList(go);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
    if (it == list.end()) throw std::logic_error("object missing from its sibling list");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void World::Reparent(GameObject& go, GameObject* newParent, bool worldPositionStays) {
    if (go.parent_ == newParent && (newParent || go.scene_)) return;
    // Walks up from the new parent; meeting the object itself would mean a cycle. This comes
    // before Detach, so a refused move changes nothing.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == &go) {
            Log::Error("cannot put \"{}\" under its own descendant \"{}\"", go.Name(), newParent->Name());
            return;
        }
    }
    Transform* t = go.transform_;
    // Placement, active state and scene are read before the move, since they follow from the old
    // parent chain.
    glm::vec3 worldPos = t->Position();
    glm::quat worldRot = t->Rotation();
    glm::vec3 worldScale = t->LossyScale();
    bool wasActive = go.ActiveInHierarchy();
    Scene* rootScene = go.GetScene();

    auto owned = Detach(go);
    go.parent_ = newParent;
    if (newParent) {
        go.scene_ = nullptr;
        newParent->children_.push_back(std::move(owned));
    } else {
        go.scene_ = rootScene ? rootScene : active_.get();
        go.scene_->roots_.push_back(std::move(owned));
    }
    t->dirty_ = false;  // force MarkDirty to reach the subtree
    t->MarkDirty();
    if (worldPositionStays) {
        Transform* p = newParent ? newParent->transform_ : nullptr;
        if (p) {
            // Solves parent times local equals world for the local values; normalizing keeps
            // rounding errors from growing over repeated moves.
            t->localPosition_ = glm::vec3(p->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
            t->localRotation_ = glm::normalize(glm::inverse(p->Rotation()) * worldRot);
            glm::vec3 ps = p->LossyScale();
            // Scale is divided per axis: a world scale of 6 under a parent scale of 2 becomes 3. A
            // zero parent axis cannot be divided by, so the world value is stored as it is.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
            t->localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            t->localPosition_ = worldPos;
            t->localRotation_ = worldRot;
            t->localScale_ = worldScale;
        }
        t->dirty_ = false;
        t->MarkDirty();
    }
    // Callbacks run only when the effective state flips; moving between two active parents calls
    // nothing.
    bool nowActive = go.ActiveInHierarchy();
    if (nowActive && !wasActive) Activate(go);
    if (!nowActive && wasActive) Deactivate(go);
}

int World::SiblingIndex(const GameObject& go) const {
    auto& list = SiblingList(go);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &go) return static_cast<int>(i);
    return -1;
}

void World::SetSiblingIndex(GameObject& go, int index) {
    auto owned = Detach(go);
    auto& list = SiblingList(go);
    // The size is taken after removal: of three siblings two remain, so index 9 clamps to 2, the
    // end. Negative values go to the front.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

void World::MoveToPersistent(GameObject& go) {
    GameObject* root = &go;
    if (go.parent_) {
        Log::Warning("DontDestroyOnLoad works on root objects; \"{}\" keeps its root \"{}\" instead", go.Name(),
                     go.GetTransform()->Root()->GetGameObject()->Name());
        while (root->parent_) root = root->parent_;
    }
    if (root->scene_ == persistent_.get() || !root->scene_) return;
    auto owned = Detach(*root);
    root->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

// ---- lifecycle ----

void World::AwakeAndEnable(Component& c) {
    // Awake may destroy the component at once. The Ref is empty then, while c stays readable
    // because its memory waits in a graveyard.
    Ref<Component> ref(&c);
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so a callback leading back here cannot wake the component twice,
        // and a destroy inside Awake still brings OnDestroy.
        c.awoken_ = true;
        InvokeGuarded("Awake", c, &Component::Awake);
    }
    if (!ref || c.destroyed_) return;
    GameObject* go = c.gameObject_;
    if (go->ActiveInHierarchy() && c.enabled_ && !c.onEnabled_) {
        c.onEnabled_ = true;
        InvokeGuarded("OnEnable", c, &Component::OnEnable);
    }
}

void World::Activate(GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    Ref<GameObject> self(&go);
    // Callbacks can add or remove components and children, which would break iteration over the
    // live vectors, so copies made of Refs are walked. Activity is tested again before each step.
    std::vector<Ref<Component>> comps;
    comps.reserve(go.components_.size());
    for (auto& c : go.components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        if (!self || !go.ActiveInHierarchy()) return;
        if (c) AwakeAndEnable(*c);
    }
    std::vector<Ref<GameObject>> children;
    // Taken after the components ran, so children they created are included; components already
    // awake and enabled pass through unchanged.
    for (auto& ch : go.children_) children.emplace_back(ch.get());
    for (auto& ch : children) {
        if (!self || !go.ActiveInHierarchy()) return;
        if (ch) Activate(*ch);
    }
}

void World::Deactivate(GameObject& go) {
    std::vector<Ref<Component>> comps;
    for (auto& c : go.components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        // onEnabled_ decides here, so each OnDisable answers an earlier OnEnable, and a subtree
        // that was already inactive is walked without effect.
        if (c && c->onEnabled_) {
            c->onEnabled_ = false;
            InvokeGuarded("OnDisable", *c, &Component::OnDisable);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (auto& ch : go.children_) children.emplace_back(ch.get());
    for (auto& ch : children)
        if (ch) Deactivate(*ch);
}

void World::OnComponentAdded(Component& c) {
    if (c.gameObject_->ActiveInHierarchy()) AwakeAndEnable(c);
}

void World::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    if (active) {
        Activate(go);
    } else {
        Deactivate(go);
    }
}

void World::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (c.destroyed_) return;
    if (enabled) {
        if (c.gameObject_->ActiveInHierarchy()) AwakeAndEnable(c);
    } else if (c.onEnabled_) {
        // started_ is left alone, so enabling the component again brings OnEnable but no second
        // Start.
        c.onEnabled_ = false;
        InvokeGuarded("OnDisable", c, &Component::OnDisable);
    }
}

// ---- destruction ----

void World::Destroy(Object* object) {
    if (!object || !object->Alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The flag works at once: the frame phases skip the object from now on, though Refs to it
        // stay valid until the flush.
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject \"{}\"",
                       c->GetGameObject()->Name());
            return;
        }
        c->destroyPending_ = true;
    }
    // The same object may be queued twice; its second entry is an empty Ref by the time
    // FlushDestroyed reaches it.
    pendingDestroy_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->Alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject \"{}\"",
                       c->GetGameObject()->Name());
            return;
        }
        DestroyComponentNow(*c);
    } else {
        // Run-time assets are looked up by pointer; resources need a scan, as their map is keyed
        // by type and name. Refs empty now, the memory is freed later.
        if (auto it = assets_.find(object); it != assets_.end()) {
            object->Invalidate();
            assetGraveyard_.push_back(std::move(it->second));
            assets_.erase(it);
            return;
        }
        for (auto it = resources_.begin(); it != resources_.end(); ++it) {
            if (it->second.get() == object) {
                object->Invalidate();
                assetGraveyard_.push_back(std::move(it->second));
                resources_.erase(it);
                return;
            }
        }
        Log::Warning("Destroy: {} is not owned by the engine", typeid(*object).name());
    }
}

void World::NotifyDestroy(GameObject& go) {
    // Everything in the subtree counts as destroyed before any callback runs,
    // so a callback that destroys a neighbour again finds nothing to do.
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        g.destroyed_ = true;
        tree.push_back(&g);
        for (auto& ch : g.children_) collect(*ch);
    };
    collect(go);
    std::vector<Component*> comps;
    for (auto* g : tree)
        for (auto& c : g->components_)
            if (!c->destroyed_) comps.push_back(c.get());
    for (auto* c : comps) c->destroyed_ = true;
    // Two full passes, so OnDisable comes before OnDestroy across the subtree. For A with child B:
    // A.OnDisable, B.OnDisable, A.OnDestroy, B.OnDestroy. A component that was never awoken gets
    // neither.
    for (auto* c : comps) {
        if (c->onEnabled_) {
            c->onEnabled_ = false;
            InvokeGuarded("OnDisable", *c, &Component::OnDisable);
        }
    }
    for (auto* c : comps)
        if (c->awoken_) InvokeGuarded("OnDestroy", *c, &Component::OnDestroy);
}

void World::InvalidateTree(GameObject& go) {
    for (auto& c : go.components_) c->Invalidate();
    for (auto& ch : go.children_) InvalidateTree(*ch);
    go.Invalidate();
}

void World::DestroyGameObjectNow(GameObject& go) {
    if (go.destroyed_) return;
    // The callbacks run first, while the objects are still attached to their parent and scene.
    NotifyDestroy(go);
    InvalidateTree(go);
    if (go.detached_) return;  // owned by whoever is building it
    // Kept until the end of the frame: a callback of this object may still be
    // running further up the stack.
    graveyard_.push_back(Detach(go));
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (c.onEnabled_) {
        c.onEnabled_ = false;
        InvokeGuarded("OnDisable", c, &Component::OnDisable);
    }
    if (c.awoken_) InvokeGuarded("OnDestroy", c, &Component::OnDestroy);
    c.Invalidate();
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::FlushDestroyed() {
    // OnDestroy can queue more objects, so batches are taken until none is left. The clear is
    // needed because a moved-from vector is valid but not promised to be empty.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch)
            if (ref) DestroyImmediate(ref.Get());
    }
    graveyard_.clear();
    componentGraveyard_.clear();
    assetGraveyard_.clear();
}

Object* World::AdoptAsset(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    assets_.emplace(raw, std::move(asset));
    return raw;
}

// ---- frame phases ----

void World::CollectCallable(GameObject& go, std::vector<Ref<Component>>& out, bool started) {
    // An inactive or doomed object cuts off its whole subtree. Otherwise the walk is parent first,
    // then children in sibling order, which sets the callback order of a phase.
    if (!go.activeSelf_ || go.destroyPending_ || go.destroyed_) return;
    for (auto& c : go.components_) {
        // The match is exact: RunStart passes false and gets only components not yet started, the
        // update phases pass true.
        if (c->enabled_ && c->onEnabled_ && !c->destroyPending_ && !c->destroyed_ && c->started_ == started)
            out.emplace_back(c.get());
    }
    for (auto& ch : go.children_) CollectCallable(*ch, out, started);
}

template <class F>
void World::ForEachComponent(F&& f, bool requireStarted) {
    // The list is fixed before the first callback, so a component added during the phase waits for
    // a later one. Entries are tested again below, because earlier callbacks may have destroyed,
    // disabled or deactivated them.
    std::vector<Ref<Component>> list;
    for (auto* scene : {active_.get(), persistent_.get()})
        for (auto& root : scene->roots_) CollectCallable(*root, list, requireStarted);
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->destroyed_ || c->destroyPending_ || !c->enabled_ || !c->onEnabled_) continue;
        GameObject* go = c->gameObject_;
        if (!go->ActiveInHierarchy() || PendingInChain(*go)) continue;
        f(*c);
    }
}

void World::RunStart() {
    ForEachComponent(
        [](Component& c) {
            if (c.started_) return;
            c.started_ = true;
            InvokeGuarded("Start", c, &Component::Start);
        },
        false);
}

void World::RunUpdate() {
    ForEachComponent([](Component& c) { InvokeGuarded("Update", c, &Component::Update); }, true);
}

void World::RunLateUpdate() {
    ForEachComponent([](Component& c) { InvokeGuarded("LateUpdate", c, &Component::LateUpdate); }, true);
}

// ---- scenes ----

Scene& World::ReplaceActiveScene(std::string name) {
    std::vector<Ref<GameObject>> roots;
    // Copied first, because each destruction erases an entry from roots_. The old scene must
    // outlive the loop, as Detach reaches its list through scene_.
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) DestroyGameObjectNow(*r);
    active_ = std::make_unique<Scene>(std::move(name));
    return *active_;
}

void World::Clear() {
    for (int pass = 0; pass < 4; ++pass) {  // OnDestroy may create objects; bounded
        std::vector<Ref<GameObject>> roots;
        for (auto* scene : {active_.get(), persistent_.get()})
            for (auto& r : scene->roots_) roots.emplace_back(r.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (r) DestroyGameObjectNow(*r);
        pendingDestroy_.clear();
        graveyard_.clear();
        componentGraveyard_.clear();
    }
    // Assets go after the objects, so OnDestroy can still use them, and all are invalidated before
    // any is freed.
    for (auto& [k, v] : resources_) v->Invalidate();
    for (auto& [k, v] : assets_) v->Invalidate();
    resources_.clear();
    assets_.clear();
    assetGraveyard_.clear();
    pendingDestroy_.clear();
}

}  // namespace engine
