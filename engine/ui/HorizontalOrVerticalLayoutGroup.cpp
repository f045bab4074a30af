/*
 * Lays children out one after another along one axis and fits each separately across the other,
 * with the same code for rows and columns. CalculateLayoutInput sums the children's sizes into the
 * group's totals, and SetLayout uses those totals to share out the space really given, so the
 * totals for an axis must be up to date before it is laid out. Both take the child sizes from
 * SizesOf, which keeps shares and totals consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform& child,
                                                                                     int axis) const {
    ChildSizes s{};
    if (ChildControlSize(axis)) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child keeps its current size: with min equal to preferred there is no
        // range to shrink or grow in.
        s.min = s.preferred = child.Size()[axis];
        s.flexible = 0;
    }
    // Force-expand guarantees one share of the surplus, while a child that asks for 2 keeps its 2.
    if (ChildForceExpand(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    // True for the axis the children do not follow: axis 0 of a column, axis 1 of a row.
    bool across = vertical_ != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    auto children = RectChildren();
    for (auto* child : children) {
        auto s = SizesOf(*child, axis);
        if (across) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        // The loop adds a gap after each child, so the last one is taken off: three children of 50
        // with spacing 10 give 180 - 10 = 170, plus padding.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto* rt = Rect();
    if (!rt) return;
    float size = rt->Size()[axis];
    float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    bool across = vertical_ != (axis == 1);
    bool control = ChildControlSize(axis);
    float alignment =
        axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
    auto children = RectChildren();

    if (across) {
        float inner = size - padding;
        for (auto* child : children) {
            auto s = SizesOf(*child, axis);
            // With inner 180, min 20 and preferred 60, a child gets 60, or 180 when flexible. If
            // min exceeds inner, min wins and the child overflows.
            float required = std::clamp(
                inner, s.min, s.flexible > 0 ? std::max(s.min, size) : std::max(s.min, s.preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float inCell = (required - child->Size()[axis]) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float totalMin = MinSize(axis), totalPreferred = PreferredSize(axis), totalFlexible = FlexibleSize(axis);
    float flexMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible child to take the surplus, the block as a whole is aligned instead.
        if (totalFlexible == 0) {
            pos = StartOffset(axis, totalPreferred - padding);
        } else {
            flexMultiplier = surplus / totalFlexible;
        }
    }
    float minToPreferred = 0;
    // 0 means min sizes, 1 preferred sizes. With totals of 100 and 300 and a size of 200 it is
    // 0.5, so a child ranging from 20 to 60 gets 40. Equal totals would divide by zero.
    if (totalMin != totalPreferred)
        minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (auto* child : children) {
        auto s = SizesOf(*child, axis);
        // The flexible term counts only beyond the preferred total: a surplus of 90 over shares of
        // 1 and 2 adds 30 and 60.
        float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float inCell = (childSize - child->Size()[axis]) * alignment;
            SetChildPositionAlongAxis(*child, axis, pos + inCell);
        }
        pos += childSize + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing_);
    v.Field("childControlWidth", childControlWidth_);
    v.Field("childControlHeight", childControlHeight_);
    v.Field("childForceExpandWidth", childForceExpandWidth_);
    v.Field("childForceExpandHeight", childForceExpandHeight_);
}

}  // namespace engine
