/*
 * Pins the element's anchors to the safe area during layout, writing each property only when it
 * differs.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

void SafeAreaFitter::SetLayout(int axis) {
    if (axis != 0) return;  // both axes at once
    auto* rt = dynamic_cast<RectTransform*>(GetTransform());
    if (!rt) return;
    Rect safe = Screen::SafeArea();
    glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // On a 1080 x 1920 screen, a full-width area from y = 96 to 1824 gives (0, 0.05) and (1,
    // 0.95).
    glm::vec2 min = safe.Min() / screen, max = safe.Max() / screen;
    if (rt->AnchorMin() != min || rt->AnchorMax() != max) rt->SetAnchors(min, max);
    if (rt->SizeDelta() != glm::vec2(0)) rt->SetSizeDelta({0, 0});
    if (rt->AnchoredPosition() != glm::vec2(0)) rt->SetAnchoredPosition({0, 0});
}

}  // namespace engine
