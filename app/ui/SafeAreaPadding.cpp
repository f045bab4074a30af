/*
 * Turns the safe area's pixel edges into anchor fractions of the whole screen, which therefore fit
 * only under a parent that covers the screen.
 */
#include "app/ui/SafeAreaPadding.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace mirova {

void SafeAreaPadding::Awake() {
    rect_ = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
    auto* rect = rect_.Get();
    if (!rect) return;
    const engine::Rect safe = engine::Screen::SafeArea();
    const auto resolution = engine::Screen::CurrentResolution();
    const float w = static_cast<float>(resolution.width);
    const float h = static_cast<float>(resolution.height);
    rect->SetSizeDelta({0, 0});
    // On a screen 1000 wide, a safe area from 50 to 950 gives anchors 0.05 and 0.95.
    rect->SetAnchorMax({safe.XMax() / w, safe.YMax() / h});
    rect->SetAnchorMin({safe.XMin() / w, safe.YMin() / h});
}

}  // namespace mirova
