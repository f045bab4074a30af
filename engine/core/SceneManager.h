#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;

// Scenes by name: the file content/scenes/<name>.json.
class SceneManager {
public:
    // Asks for the scene; the switch happens at the end of the current frame
    // (the last request of a frame wins). Everything not marked to survive
    // scene loads is destroyed.
    static void LoadScene(const std::string& name);
    // Switches now (start-up and tests). Returns false, keeping the current
    // scene, when the file is missing or cannot be read.
    static bool LoadSceneNow(const std::string& name);
    static Scene& ActiveScene();
    static const std::string& ActiveSceneName();
    static bool HasPendingLoad();
    // Called after each scene load with the new scene. Returns an id for
    // RemoveSceneLoadedListener.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);
    // Runs a requested switch; the main loop calls it in its last phase.
    static void ProcessPendingLoad();
};

}  // namespace engine
