#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// A view on a content rectangle larger than the view, moved by dragging
// (horizontally, vertically or both), by the mouse wheel, or from code.
// Released with speed, the content keeps moving and slows down (inertia);
// past its ends it is held (Clamped) or pulled back with a spring
// (Elastic). Movement runs on the frame time, so it follows the clock.
// Normalized positions are 0 at the left / bottom end and 1 at the right /
// top end. The content's parent is expected to be the viewport, unscaled.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const;
    void SetContent(RectTransform* c);
    // The visible area: the viewport set, else this object's rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v);
    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // Fraction of speed left after one second (0.135 by default).
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    // Canvas units per wheel step.
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0); }
    bool IsDragging() const { return dragging_; }

    glm::vec2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(1, v); }
    // Shows the top of the content and stops any movement.
    void ScrollToTop();
    // Moves the content to an anchored position at once (along the enabled
    // axes, held within its ends unless Unrestricted) and stops any movement.
    void ScrollTo(glm::vec2 contentAnchoredPosition);

    // The normalized position, whenever the content moved.
    const Subject<glm::vec2>& OnValueChanged() const { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Bounds {
        Rect view, content;  // in the viewport's space
    };
    bool Usable() const;
    Bounds GetBounds() const;
    glm::vec2 CalculateOffset(const Bounds& b, glm::vec2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    void SetContentAnchoredPosition(glm::vec2 p);
    void ReportIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 20;

    glm::vec2 velocity_{0};
    bool dragging_ = false;
    bool scrolling_ = false;
    glm::vec2 pointerStartLocal_{0};
    glm::vec2 contentStartPosition_{0};
    glm::vec2 prevPosition_{0};
    Rect prevContentBounds_;
    Subject<glm::vec2> onValueChanged_;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped");
