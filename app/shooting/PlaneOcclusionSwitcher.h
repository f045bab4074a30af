#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
namespace ar {
class ARPlaneManager;
}
}  // namespace engine

namespace mirova {

// Switches whether detected planes hide the character: every plane draws with
// one shared material, whose shader is the occluding one or the one that
// draws nothing. Changing that one material changes every plane, present and
// future. The shaders are named in the scene.
class PlaneOcclusionSwitcher : public engine::Component {
public:
    engine::Ref<engine::ar::ARPlaneManager> arPlaneManager;
    std::string occlusionShader;
    std::string nothingShader;

    // The occluding shader when true, the invisible one when false.
    void SwitchPlaneOcclusion(bool isValid);
    engine::Material* GetPlaneMaterial() const { return arPlaneMaterial.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Ref<engine::Material> arPlaneMaterial;
};

}  // namespace mirova
