#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AspectRatioFitter;
class RectTransform;
}  // namespace engine

namespace mirova {

// Makes its element fill its parent at the base ratio (9:16): a wider parent
// is filled across its width, a narrower one across its height, the other
// side overflowing. Writes only when the parent's ratio changed.
class AspectRatioFitterController : public engine::Component {
public:
    glm::vec2 baseAspectRatio{9, 16};

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // The size of a rectangle worked out from its anchor layout, not from the
    // last layout pass.
    static glm::vec2 GetRectSize(const engine::RectTransform& rect);

private:
    void Apply();

    glm::vec2 _currentAspectRatio{0, 0};
    engine::Ref<engine::RectTransform> parentRect_;
    engine::Ref<engine::AspectRatioFitter> fitter_;
};

}  // namespace mirova
