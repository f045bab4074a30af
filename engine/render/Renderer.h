#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

// Something the cameras draw: a mesh with one material per sub-mesh. The
// materials are shared assets; GetMaterial() makes this renderer its own
// copy first, so changing it leaves the others alone.
class Renderer : public Component {
public:
    const std::vector<Ref<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(const std::vector<Material*>& materials);
    Material* SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].Get(); }
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made (and owned by the
    // World) on the first call. nullptr when it has no material.
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();

    // Among transparent surfaces of the same queue, higher orders draw later.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The mesh to draw (nullptr: nothing to draw).
    virtual Mesh* DrawnMesh() const = 0;
    // The world-space box around what is drawn.
    virtual Bounds WorldBounds() const;

    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<Material>> materials_;
    std::vector<bool> instanced_;
    int sortingOrder_ = 0;
};

}  // namespace engine
