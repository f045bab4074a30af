#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

// A node of the scene: a name, an active flag, a tag, a layer, a Transform and
// components. The engine owns it: a scene owns its root objects and each
// object owns its children, in hierarchy order.
class GameObject : public Object {
public:
    ~GameObject() override;

    // A new active object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // True between Destroy() and the end of the frame that carries it out.
    bool DestroyPending() const { return destroyPending_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    // A descendant by a "/"-separated path of names ("Panel/Button").
    GameObject* FindByPath(std::string_view path) const;
    std::string HierarchyPath() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Takes ownership of a component made elsewhere (by the registry).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const GameObject& go) {
            for (auto* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parent_)
            if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Among all loaded objects (every scene, survivors included), hierarchy order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitAll(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitAll(includeInactive, [&](const GameObject& go) {
            for (auto* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // The first active object with this name, or nullptr.
    static GameObject* Find(std::string_view name);

    // Visits this object and its descendants in hierarchy order; the visitor
    // returns false to stop. Inactive subtrees are skipped unless asked for.
    void VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
    static void VisitAll(bool includeInactive, const std::function<bool(const GameObject&)>& visit);

private:
    friend class World;
    friend class Transform;
    friend class Instantiator;
    GameObject();
    bool VisitImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only; children take their root's
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool detached_ = false;  // being built by the instantiator: no lifecycle calls yet
};

// Destroys an object or component at the end of the frame.
void Destroy(Object* object);
inline void Destroy(const Ref<GameObject>& go) { Destroy(go.Get()); }
// Destroys it now (OnDisable and OnDestroy run before this returns).
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
