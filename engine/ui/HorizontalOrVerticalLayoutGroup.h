#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its children out in a row (horizontal) or a column (vertical), in
// hierarchy order, `spacing` apart. Along the row, controlled sizes run from
// each child's min size towards its preferred size as space allows, and what
// is left goes to flexible children (to every child with force-expand).
// Across the row a controlled child fills the space when flexible, or takes
// its preferred size. Uncontrolled sizes are left as they are; the child is
// only placed, by the alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    void SetChildControlSize(int axis, bool v) { (axis == 0 ? childControlWidth_ : childControlHeight_) = v; }
    void SetChildForceExpand(int axis, bool v) {
        (axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_) = v;
    }
    bool ChildControlSize(int axis) const { return axis == 0 ? childControlWidth_ : childControlHeight_; }
    bool ChildForceExpand(int axis) const {
        return axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(RectTransform& child, int axis) const;

    bool vertical_;
    float spacing_ = 0;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
};

}  // namespace engine
