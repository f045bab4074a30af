#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/vrm/VrmParser.h"

namespace engine {

class GameObject;
class Transform;

// A loaded .vrm file as a content asset: the checked data, built into
// objects as often as needed.
class VrmModelAsset : public Object {
public:
    explicit VrmModelAsset(std::shared_ptr<const VrmModelData> d) : data(std::move(d)) {}
    std::shared_ptr<const VrmModelData> data;
};

// Stage two of the import: engine objects from checked data. The root
// object carries a VrmInstance, a humanoid Animator and the expression and
// look-at components; each node becomes a child object with its placement,
// colliders sit on their nodes, spring bones and collider groups on the
// root, node constraints on their nodes.
class VrmImporter {
public:
    static GameObject* Build(std::shared_ptr<const VrmModelData> data, Transform* parent = nullptr,
                             const std::string& name = "");
    // Parse and build in one go; throws VrmImportError.
    static GameObject* LoadFile(const std::filesystem::path& file, Transform* parent = nullptr);
};

// Registers the loaders of engine/vrm: VrmModelAsset (.vrm) and animation
// clips (.vrma, and the generic JSON clips of engine/anim).
void RegisterVrmResourceLoaders();
void RegisterVrmComponents();

}  // namespace engine
