/*
 * Recomputes the rectangle on every Update, so a change of the parent's size or of the padding is
 * followed without any event.
 */
#include "app/ui/FlexibleSizeFitterWithPadding.h"

#include "app/ui/UiRects.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void FlexibleSizeFitterWithPadding::Update() {
    auto* rect = detail::RectOf(*this);
    if (!rect) return;
    const glm::vec2 size = detail::ParentOrScreenSize(*rect);
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    // With both anchors on one point the size delta is the size itself: 1000 wide with 50 of
    // horizontal padding gives 950.
    rect->SetSizeDelta(
        {size.x - static_cast<float>(padding.Horizontal()), size.y - static_cast<float>(padding.Vertical())});
    rect->SetAnchoredPosition({-static_cast<float>(padding.right), -static_cast<float>(padding.top)});
}

void FlexibleSizeFitterWithPadding::VisitFields(engine::FieldVisitor& v) {
    v.Field("padding", padding);
}

}  // namespace mirova
