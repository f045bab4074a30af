/*
 * Recomputes the side margins on every update, so the rectangle follows a change of its parent's
 * size.
 */
#include "app/ui/MaximumWidthPadding.h"

#include <algorithm>

#include "app/ui/UiRects.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void MaximumWidthPadding::Update() {
    auto* rect = detail::RectOf(*this);
    if (!rect) return;
    const glm::vec2 size = detail::ParentOrScreenSize(*rect);
    if (size.x <= 0) return;
    rect->SetSizeDelta({0, 0});
    // A 1000 × 1194 parent gives r = 0.671 and pad = 0.1645, so 671 units stay; a narrower parent
    // clamps to pad 0.
    const float r = size.y * LIMIT_RATIO_WIDTH / LIMIT_RATIO_HEIGHT / size.x;
    const float pad = (1.0f - std::min(r, 1.0f)) * 0.5f;
    rect->SetAnchorMax({1.0f - pad, 1.0f});
    rect->SetAnchorMin({pad, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
}

}  // namespace mirova
