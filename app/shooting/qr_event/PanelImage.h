#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Texture;
class Transform;
}  // namespace engine

namespace mirova {

// The poster floating in front of the camera: a 1 × 1 square scaled so one pixel of the poster is one
// millimetre. The panel owns its poster texture.
class PanelImage : public engine::Component {
public:
    engine::Ref<engine::Material> _material;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Texture> previewImage;

    void SetActive(bool active);
    void Initialize(engine::Texture* texture2D, const glm::vec3& localPosition,
                    const glm::vec3& localEulerAngle);
    // Distance from the origin of the panel's parent space to the panel.
    float PanelDistance() const;
    // The middle of the panel's lower edge, in world space.
    glm::vec3 GetPanelBottomPosition() const;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform* PanelTransform() const;
};

}  // namespace mirova
