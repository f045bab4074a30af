/*
 * Gives the detected planes one shared material and switches how they draw by changing that
 * material's shader. Start takes the plane manager's material, or makes one if there is none, and
 * SwitchPlaneOcclusion works only on the reference Start stored. If Start found no manager, that
 * reference stays empty and each switch ends in a warning.
 */
#include "app/shooting/PlaneOcclusionSwitcher.h"

#include <memory>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace mirova {

void PlaneOcclusionSwitcher::Start() {
    auto* manager = arPlaneManager.Get();
    if (!manager) {
        engine::Log::Warning("PlaneOcclusionSwitcher on \"{}\" has no plane manager",
                             GetGameObject()->HierarchyPath());
        return;
    }
    engine::Material* material = manager->PlaneMaterial();
    if (!material) {
        // No shared plane material yet: make one and give it to every plane,
        // so one switch reaches them all.
        auto made = std::make_unique<engine::Material>();
        made->SetName("ARPlaneMaterial");
        // The unique_ptr is empty after the move, so from here on the pointer AdoptAsset returns
        // is the one to use.
        material = static_cast<engine::Material*>(engine::World::Current().AdoptAsset(std::move(made)));
        // The loop below reaches only the planes tracked now; planes detected later depend on this
        // field of the manager.
        manager->planeMaterial = engine::Ref<engine::Material>(material);
        for (auto* plane : manager->Trackables())
            if (auto* renderer = plane->GetGameObject()->GetComponent<engine::MeshRenderer>())
                renderer->SetSharedMaterial(material);
    }
    arPlaneMaterial = engine::Ref<engine::Material>(material);
}

void PlaneOcclusionSwitcher::SwitchPlaneOcclusion(bool isValid) {
    auto* material = arPlaneMaterial.Get();
    if (!material) {
        engine::Log::Warning("the plane occlusion cannot be switched before the switcher has started");
        return;
    }
    // The shader is looked up by name at each switch, so a wrong name in the scene shows up here
    // and not in Start; the material then keeps its current shader.
    const std::string& name = isValid ? occlusionShader : nothingShader;
    auto* shader = engine::Shader::Find(name);
    if (!shader) {
        engine::Log::Warning("the plane shader \"{}\" does not exist; the planes stay as they are", name);
        return;
    }
    material->SetShader(shader);
}

void PlaneOcclusionSwitcher::VisitFields(engine::FieldVisitor& v) {
    v.Field("arPlaneManager", arPlaneManager);
    v.Field("occlusionShader", occlusionShader);
    v.Field("nothingShader", nothingShader);
}

}  // namespace mirova
