#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside an element's edges, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

template <>
struct FieldCodec<RectOffset> {
    // [left, right, top, bottom] or {"left":..,"right":..,"top":..,"bottom":..}.
    static void Read(const nlohmann::json& j, RectOffset& v, FieldVisitor& fv);
    static nlohmann::json Write(const RectOffset& v, FieldVisitor&) {
        return {v.left, v.right, v.top, v.bottom};
    }
};

// Places the active children of its object (those a LayoutElement does not
// exclude). It is a layout element too: its sizes come from its children,
// so a ContentSizeFitter can size the group to what it holds.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    void VisitFields(FieldVisitor& v) override;

protected:
    RectTransform* Rect() const;
    std::vector<RectTransform*> RectChildren() const;
    // Where content of `requiredSpace` (without padding) starts along an axis,
    // from the left or the top edge, given the alignment.
    float StartOffset(int axis, float requiredSpace) const;
    // Puts a child at `pos` from the left / top edge of this rectangle (and
    // sizes it when `size` is given).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos);
    void SetTotals(int axis, float min, float preferred, float flexible);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    glm::vec2 totalMin_{0}, totalPreferred_{0}, totalFlexible_{0};
};

}  // namespace engine
