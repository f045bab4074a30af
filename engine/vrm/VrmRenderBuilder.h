#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class VrmInstance;

// The render assets made from one model's data: textures, materials and a
// mesh per (mesh, skin) pair, shared by every object built from that data
// (so a change to a material shows on each of them).
struct VrmRenderAssets {
    std::vector<Ref<Texture>> textures;
    std::vector<Ref<Material>> materials;
    std::vector<Ref<Mesh>> meshes;  // by mesh index
    Ref<Material> fallback;
    bool Alive() const;
};

// Adds renderers to a built model: a skinned mesh renderer (bones, bind
// poses, blend shapes) on each node with a skinned or morphing mesh, a mesh
// filter and renderer on the others, toon materials from the MToon values,
// and hands morph-target writes of the expressions to those renderers.
class VrmRenderBuilder {
public:
    static void Build(const std::shared_ptr<const VrmModelData>& data, VrmInstance& instance);
    // The shared assets for `data`, made on first use (per Application).
    static std::shared_ptr<VrmRenderAssets> AssetsFor(const std::shared_ptr<const VrmModelData>& data);
};

}  // namespace engine
