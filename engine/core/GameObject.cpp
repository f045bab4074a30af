/*
 * Walks the object tree to answer questions of scene, activity, path and search, and hands
 * lifecycle changes on to World. Queries about ancestors climb parent_, while searches go down
 * children_ through VisitImpl, where a visitor's false travels up the recursion and ends the whole
 * walk. Creation, activation, destruction and persistence go to World::Current(). AttachComponent
 * changes the component list itself and then tells World about the new member.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() {
    // Children first, then components, so no component outlives its object.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent ? parent->GetGameObject() : nullptr);
}

Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

bool GameObject::ActiveInHierarchy() const {
    const GameObject* g = this;
    for (; g; g = g->parent_) {
        if (!g->activeSelf_ || g->destroyed_) return false;
        // Only the root's detached_ counts here, because the instantiator clears it on objects it
        // places under a parent; a whole tree being built thus reads as inactive.
        if (!g->parent_ && g->detached_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A derived transform (the UI's rect) takes the place of the plain one.
        t->CopyPlacementFrom(*transform_);
        for (auto& c : components_) {
            if (c.get() == transform_) {
                c->Invalidate();
                // Placement was copied above because this assignment deletes the old transform.
                // Reusing its slot keeps the order and indexes of the other components.
                c = std::move(component);
                break;
            }
        }
        // The search above needed transform_ to name the old transform, so it changes only now.
        transform_ = t;
        World::Current().OnComponentAdded(*raw);
        return raw;
    }
    components_.push_back(std::move(component));
    if (!detached_ || parent_) World::Current().OnComponentAdded(*raw);
    return raw;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->Name() == name && !c->destroyed_) return c.get();
    return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
    const GameObject* g = this;
    while (!path.empty() && g) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Button" works like "Panel/Button", and an empty
        // path gives this object itself.
        if (part.empty()) continue;
        g = g->FindChild(part);
    }
    return const_cast<GameObject*>(g);
}

std::string GameObject::HierarchyPath() const {
    std::string path = Name();
    for (const GameObject* g = parent_; g; g = g->parent_) path = g->Name() + "/" + path;
    return path;
}

bool GameObject::VisitImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    // True means carry on with the siblings, so a skipped subtree does not end the walk. Destroyed
    // objects are skipped even when inactive ones are asked for.
    if (destroyed_) return true;
    // Just the object's own flag is tested: a walk started below an inactive parent still visits
    // active objects.
    if (!includeInactive && !activeSelf_) return true;
    if (!visit(*this)) return false;
    for (auto& c : children_)
        if (!c->VisitImpl(includeInactive, visit)) return false;
    return true;
}

void GameObject::VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    VisitImpl(includeInactive, visit);
}

void GameObject::VisitAll(bool includeInactive, const std::function<bool(const GameObject&)>& visit) {
    World& w = World::Current();
    for (Scene* s : {&w.ActiveScene(), &w.PersistentScene()})
        for (auto& r : s->Roots())
            if (!r->VisitImpl(includeInactive, visit)) return;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    VisitAll(false, [&](const GameObject& g) {
        if (g.Name() == name) found = const_cast<GameObject*>(&g);
        return found == nullptr;
    });
    return found;
}

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) { World::Current().SetEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Destroy(Object* object) { World::Current().Destroy(object); }
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* go) {
    if (go) World::Current().MoveToPersistent(*go);
}

}  // namespace engine
