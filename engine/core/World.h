#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class Transform;

// Everything loaded: the active scene, the scene of survivors, pending
// destruction and the loaded resources. One per Application; the lifecycle
// rules live here.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running Application (throws when there is none).
    static World& Current();
    static World* CurrentOrNull();

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }

    // Objects and hierarchy.
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    // A new object outside every scene: no lifecycle calls until Attach.
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Puts a detached object into the hierarchy and runs its lifecycle.
    GameObject* Attach(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene = nullptr);
    void Reparent(GameObject& go, GameObject* newParent, bool worldPositionStays);
    int SiblingIndex(const GameObject& go) const;
    void SetSiblingIndex(GameObject& go, int index);
    void MoveToPersistent(GameObject& go);

    // Lifecycle.
    void OnComponentAdded(Component& c);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);

    // Frame phases.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Replaces the active scene with an empty one named `name` (every object
    // not marked to survive is destroyed first).
    Scene& ReplaceActiveScene(std::string name);
    // Destroys everything (at shutdown).
    void Clear();

    // Takes ownership of an asset made at run time (a texture, a clip); it
    // lives until Destroy or the end of the app.
    Object* AdoptAsset(std::unique_ptr<Object> asset);

    // Loaded resources, owned here so they end with the app.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>>& ResourceCache() {
        return resources_;
    }

    // Scene loading state (see SceneManager).
    std::optional<std::string> pendingSceneLoad;
    std::map<int, std::function<void(Scene&)>> sceneLoadedListeners;
    int nextSceneListenerId = 1;

private:
    using ObjList = std::vector<std::unique_ptr<GameObject>>;
    ObjList& SiblingList(GameObject& go);
    const ObjList& SiblingList(const GameObject& go) const;
    std::unique_ptr<GameObject> Detach(GameObject& go);
    void Activate(GameObject& go);            // subtree became active in hierarchy
    void Deactivate(GameObject& go);          // subtree became inactive in hierarchy
    void AwakeAndEnable(Component& c);
    void DestroyGameObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void NotifyDestroy(GameObject& go);
    void InvalidateTree(GameObject& go);
    template <class F>
    void ForEachComponent(F&& f, bool requireStarted);
    void CollectCallable(GameObject& go, std::vector<Ref<Component>>& out, bool started);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> resources_;
    std::map<Object*, std::unique_ptr<Object>> assets_;
    std::vector<std::unique_ptr<Object>> assetGraveyard_;
};

// Calls a component callback, logging instead of letting an exception out.
void InvokeGuarded(const char* what, Component& c, void (Component::*callback)());

}  // namespace engine
