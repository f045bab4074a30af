/*
 * Gives layout groups their shared groundwork: picking the children to place, turning alignment
 * into a starting offset, and writing positions into the children. A derived group stores its
 * totals per axis through SetTotals, and the size getters answer from them until the next call.
 * Offsets run from the left or top edge, although RectTransform space has y upwards.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FieldCodec<RectOffset>::Read(const nlohmann::json& j, RectOffset& v, FieldVisitor& fv) {
    if (j.is_array()) {
        detail::ExpectArray(j, 4);
        v = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    } else if (j.is_object()) {
        // A key left out becomes 0 rather than keeping the old value.
        v = {j.value("left", 0), j.value("right", 0), j.value("top", 0), j.value("bottom", 0)};
    } else {
        fv.Fail("padding is [left, right, top, bottom] or an object");
    }
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    v.Field("padding", padding_);
    v.Field("childAlignment", childAlignment_);
}

RectTransform* LayoutGroup::Rect() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : GetGameObject()->Children()) {
        if (!child->ActiveSelf() || child->DestroyPending()) continue;
        auto* rt = dynamic_cast<RectTransform*>(child->GetTransform());
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

// The space left after content and padding is multiplied by the alignment fraction: with 200
// available, 100 required, padding 10 on both sides and a fraction of 0.5, the result is 10 + (200
// - 120) * 0.5 = 50. Overflowing content makes the remainder negative, so a nonzero fraction
// shifts the start back.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    auto* rt = Rect();
    float available = rt ? rt->Size()[axis] : 0;
    float padded =
        requiredSpace + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float fraction =
        axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + (available - padded) * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.Size()[axis]);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

}  // namespace engine
