#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order, and the scene file's extra data
// (top-level keys other than "name" and "objects", for modules such as the UI
// navigator).
class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}

    const std::string& Name() const { return name_; }
    bool Persistent() const { return persistent_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    const nlohmann::json& Data() const { return data_; }
    void SetData(nlohmann::json data) { data_ = std::move(data); }

private:
    friend class World;
    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace engine
