/*
 * Moves a rectangle's edges inwards by fixed amounts when the screen is 2436 or 1125 wide.
 * OnEnable tests the width and sets the flag, Update watches for a width change, and Rotate writes
 * the offsets for the current orientation.
 */
#include "app/ui/LayoutController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace mirova {

void LayoutController::OnEnable() {
    m_Rect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
    const int width = engine::Screen::Width();
    if (width == 2436 || width == 1125) {
        m_IsIPhoneX = true;
        m_PrevWidth = width;
        Rotate();
    }
}

void LayoutController::Update() {
    if (!m_IsIPhoneX) return;
    const int width = engine::Screen::Width();
    if (width != m_PrevWidth) Rotate();
    m_PrevWidth = width;
}

void LayoutController::Rotate() {
    auto* rect = m_Rect.Get();
    if (!rect) return;
    // A non-zero m_Height replaces the default top inset: 100 gives -(100 - 42) = -58, while 0
    // leaves -88 in portrait or -42 in landscape.
    const float top = m_Height != 0 ? -(m_Height - 42) : 0;
    if (engine::Screen::Width() == 1125) {
        rect->SetOffsetMin({0, m_FitBottom ? 0.0f : 68.0f});
        rect->SetOffsetMax({0, m_Height != 0 ? top : -88.0f});
    } else {
        rect->SetOffsetMin({m_FitLeft ? 0.0f : 88.0f, m_FitBottom ? 0.0f : 42.0f});
        rect->SetOffsetMax({m_FitRight ? 0.0f : -88.0f, m_Height != 0 ? top : -42.0f});
    }
}

void LayoutController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_FitBottom", m_FitBottom);
    v.Field("m_FitLeft", m_FitLeft);
    v.Field("m_FitRight", m_FitRight);
    v.Field("m_Height", m_Height);
}

}  // namespace mirova
