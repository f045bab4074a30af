/*
 * Sizes a rectangle to a width-to-height ratio during the layout passes, where axis 0 is
 * horizontal and 1 vertical. Modes driven by one side act in the other side's pass; the parent
 * modes set both sides in the horizontal pass.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::SetAspectRatio(float r) {
    if (r > 0 && std::isfinite(r)) ratio_ = r;
}

void AspectRatioFitter::SetLayout(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(GetTransform());
    if (!rt) return;
    using A = RectTransform::Axis;
    switch (mode_) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            // Width settles in the horizontal pass; the height follows in the vertical one.
            if (axis == 1) rt->SetSizeWithCurrentAnchors(A::Vertical, rt->Size().x / ratio_);
            return;
        case AspectMode::HeightControlsWidth:
            if (axis == 0) rt->SetSizeWithCurrentAnchors(A::Horizontal, rt->Size().y * ratio_);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (axis != 0) return;  // both axes at once, from the parent's size
            auto* parent = rt->ParentRect();
            glm::vec2 ps = parent ? parent->Size() : glm::vec2(0);
            glm::vec2 size = ps;
            bool parentWider = ps.y > 0 && ps.x / ps.y > ratio_;
            // For a 200x100 parent and ratio 1, the parent is wider: fitting keeps the height and
            // gives 100x100, enveloping keeps the width and gives 200x200.
            bool fitHeight = (mode_ == AspectMode::FitInParent) == parentWider;
            if (fitHeight) {
                size.x = ps.y * ratio_;
            } else {
                size.y = ps.x / ratio_;
            }
            rt->SetAnchors({0, 0}, {1, 1});
            rt->SetAnchoredPosition({0, 0});
            // With anchors stretched to the parent's corners, the delta is the difference from its
            // size: (-100, 0) for the 100x100 case.
            rt->SetSizeDelta(size - ps);
            return;
        }
    }
}

void AspectRatioFitter::VisitFields(FieldVisitor& v) {
    v.Field("aspectMode", mode_);
    // Reads into a local so that a bad stored ratio is refused by the setter and the old one
    // stays.
    float r = ratio_;
    v.Field("aspectRatio", r);
    if (v.Reading()) SetAspectRatio(r);
}

}  // namespace engine
