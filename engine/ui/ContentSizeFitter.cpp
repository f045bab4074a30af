/*
 * During layout, sets the rectangle's size along one axis to its minimum or preferred size, as
 * that axis's fit mode asks.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(GetTransform());
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    // The size is written only when it differs, so a layout that has already settled does not
    // touch the rectangle again.
    if (rt->Size()[axis] != size) rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    v.Field("horizontalFit", horizontalFit_);
    v.Field("verticalFit", verticalFit_);
}

}  // namespace engine
