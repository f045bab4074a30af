/*
 * Turns the safe area from pixels into anchor fractions when it differs from the one last applied,
 * so an unchanged frame ends after one comparison.
 */
#include "app/ui/SetCanvasBounds.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace mirova {

void SetCanvasBounds::Update() {
    auto* p = panel.Get();
    if (!p) return;
    const engine::Rect area = engine::Screen::SafeArea();
    if (area == lastSafeArea) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    p->SetAnchoredPosition({0, 0});
    p->SetSizeDelta({0, 0});
    // On a 1000 by 2000 screen, a safe area with y 100 and height 1800 gives vertical anchors of
    // 0.05 and 0.95.
    p->SetAnchorMin({area.x / w, area.y / h});
    p->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
    lastSafeArea = area;
}

void SetCanvasBounds::VisitFields(engine::FieldVisitor& v) {
    v.Field("panel", panel);
}

}  // namespace mirova
