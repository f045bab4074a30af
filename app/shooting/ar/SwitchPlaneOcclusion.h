#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Toggle;
}  // namespace engine

namespace mirova {

// A test scene's plane-occlusion toggle, kept in its own preference
// ("enablePlaneOcclusion", 1 or 0, on when never written): the planes'
// material draws with the occluding shader or the one that draws nothing.
class SwitchPlaneOcclusion : public engine::Component {
public:
    std::string planeOcclusionPrefsKey = "enablePlaneOcclusion";
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Material> planeOcclusionMaterial;
    std::string occlusionShader = "AR/PlaneOcclusion";
    std::string nothingShader = "AR/PlaneNothing";

    void OnToggleChange(bool enable);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void Apply(bool on);
};

}  // namespace mirova
