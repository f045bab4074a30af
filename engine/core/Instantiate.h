#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;
class Template;
class Scene;

// Makes a new object tree from a template under `parent` (nullptr: the root
// of the active scene). References inside the template point inside the new
// copy. Throws FieldError (naming the file and the object) on a bad template.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
// A copy of a live object tree. References into the copied tree point inside
// the copy; references outside it stay as they were.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Builds the objects of a scene file, fields read but outside every scene and
// without lifecycle calls yet; throws FieldError (naming `context`) on a bad file.
std::vector<std::unique_ptr<GameObject>> BuildSceneObjects(const nlohmann::json& sceneFile, const std::string& context);
// Puts built objects into `scene`, in order, and runs their lifecycle.
void AttachSceneObjects(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene);
// The object entry that Instantiate(original) would build from.
nlohmann::json SerializeObject(const GameObject& original);

}  // namespace engine
