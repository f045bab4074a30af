#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// Fixed notch insets for the one phone whose screen is 1125 × 2436 pixels
// (portrait) or 2436 wide (landscape); on any other screen it does nothing.
class LayoutController : public engine::Component {
public:
    bool m_FitBottom = false;
    bool m_FitLeft = false;
    bool m_FitRight = false;
    float m_Height = 0;

    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    bool IsIPhoneX() const { return m_IsIPhoneX; }

private:
    void Rotate();

    engine::Ref<engine::RectTransform> m_Rect;
    int m_PrevWidth = 0;
    bool m_IsIPhoneX = false;
};

}  // namespace mirova
