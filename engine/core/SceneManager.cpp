/*
 * Loads a scene in two stages: parse the JSON and build its objects aside, then replace the active
 * scene, hand over the extra data, attach the objects and tell the listeners. All state, including
 * the pending request and the listener table, lives in the current World. LoadScene only records a
 * name, which ProcessPendingLoad later passes to LoadSceneNow.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) { World::Current().pendingSceneLoad = name; }

bool SceneManager::LoadSceneNow(const std::string& name) {
    World& w = World::Current();
    nlohmann::json file;
    std::string rel = "scenes/" + name + ".json";
    try {
        file = nlohmann::json::parse(Resources::ReadText(rel));
    } catch (const std::exception& e) {
        Log::Error("LoadScene(\"{}\"): cannot read {}: {}", name, rel, e.what());
        return false;
    }
    // Build first: a bad file leaves the running scene as it was.
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        roots = BuildSceneObjects(file, rel);
    } catch (const std::exception& e) {
        Log::Error("LoadScene(\"{}\"): {}", name, e.what());
        return false;
    }
    // From here on the old scene is replaced, so no failure reported by returning false may come
    // after this point.
    Scene& scene = w.ReplaceActiveScene(name);
    nlohmann::json extra = nlohmann::json::object();
    for (auto& [k, v] : file.items())
        if (k != "name" && k != "objects") extra[k] = v;
    // Set before the objects are attached, so code that runs during attachment can already read
    // it.
    scene.SetData(std::move(extra));
    AttachSceneObjects(std::move(roots), scene);
    auto listeners = w.sceneLoadedListeners;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) {
        try {
            fn(scene);
        } catch (const std::exception& e) {
            Log::Error("scene-loaded listener failed: {}", e.what());
        }
    }
    return true;
}

Scene& SceneManager::ActiveScene() { return World::Current().ActiveScene(); }
const std::string& SceneManager::ActiveSceneName() { return World::Current().ActiveScene().Name(); }
bool SceneManager::HasPendingLoad() { return World::Current().pendingSceneLoad.has_value(); }

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    World& w = World::Current();
    int id = w.nextSceneListenerId++;
    w.sceneLoadedListeners.emplace(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    // Does nothing when there is no World, so a late unsubscribe at shutdown is allowed.
    if (auto* w = World::CurrentOrNull()) w->sceneLoadedListeners.erase(id);
}

void SceneManager::ProcessPendingLoad() {
    World& w = World::Current();
    if (!w.pendingSceneLoad) return;
    std::string name = *w.pendingSceneLoad;
    // Cleared before the load, so a LoadScene call made while loading stays queued for the next
    // call instead of being wiped.
    w.pendingSceneLoad.reset();
    LoadSceneNow(name);
}

}  // namespace engine
