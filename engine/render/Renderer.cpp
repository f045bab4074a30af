/*
 * Keeps a renderer's material slots and, in step with them, a flag per slot saying whether it
 * already holds this renderer's own copy. Setting or loading materials resets the flags;
 * GetMaterials clones what is unflagged and stores the clone in the slot, so SharedMaterials then
 * returns the copy too.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"

namespace engine {

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    materials_.clear();
    for (auto* m : materials) materials_.emplace_back(m);
    instanced_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(Material* material) {
    if (materials_.empty()) {
        materials_.emplace_back(material);
        instanced_.push_back(false);
    } else {
        materials_[0] = Ref<Material>(material);
        instanced_[0] = false;
    }
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    // Flags added here start as false, so their slots are cloned below.
    instanced_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i) {
        Material* m = materials_[i].Get();
        if (m && !instanced_[i]) {
            auto copy = m->Clone();
            copy->SetName(m->Name() + " (Instance)");
            m = static_cast<Material*>(World::Current().AdoptAsset(std::move(copy)));
            materials_[i] = Ref<Material>(m);
            instanced_[i] = true;
        }
        out.push_back(m);
    }
    return out;
}

Material* Renderer::GetMaterial() {
    if (materials_.empty()) return nullptr;
    // This gives the other slots their own copies as well, not just the first.
    return GetMaterials()[0];
}

Bounds Renderer::WorldBounds() const {
    Mesh* mesh = DrawnMesh();
    if (!mesh) return {GetTransform()->Position(), glm::vec3(0.0f)};
    return mesh->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void Renderer::VisitFields(FieldVisitor& v) {
    v.Field("materials", materials_);
    v.Field("sortingOrder", sortingOrder_);
    // The flags are not a visited field, so freshly read materials count as shared again.
    if (v.Reading()) instanced_.assign(materials_.size(), false);
}

}  // namespace engine
