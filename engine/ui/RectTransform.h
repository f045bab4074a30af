#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

// The placement of a UI element: a rectangle relative to its parent's
// rectangle. The anchors (fractions of the parent's rectangle, from its
// lower-left corner) give a reference area; the size delta is added to its
// size; the pivot (a fraction of the element's own rectangle) sits at the
// anchored position, measured from the point of the reference area that the
// pivot names. The element's local position follows from these values and
// is kept in step with them; code that moves the local position directly
// moves the anchored position with it.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);

    // The lower-left and upper-right corners relative to their anchors.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in this element's own space (the pivot at the origin),
    // worked out from the current values of this element and its parents.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // The parent's rectangle, or nullptr when the parent is no UI element.
    RectTransform* ParentRect() const;

    // Changes the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners. Under a screen-space
    // canvas world units are screen pixels, so this is the screen rectangle.
    Rect ScreenRect() const;
    // The point in this element's own space under a screen point.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Puts the local position of this element and of every UI element below
    // it in step with their anchored layout. Setters do this themselves; the
    // UI's layout pass does it once a frame for everything under a canvas.
    void ApplyPlacement();

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnTransformChanged() override;

private:
    glm::vec2 ParentSize() const;
    // Where the pivot sits in the parent's space when the anchored position is zero.
    glm::vec2 AnchorReference() const;
    void SyncSelf();
    void Changed();  // after a layout value changed: this element and its subtree

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};

    glm::vec2 written_{0.0f};  // the local position we last wrote
    const Transform* parentSeen_ = nullptr;
    bool placed_ = false;  // written_ and parentSeen_ are valid
    bool syncing_ = false;
};

}  // namespace engine
