/*
 * Moves a content rectangle within a view by drag, wheel, inertia and spring, always through the
 * content's anchored position. GetBounds measures both rectangles in the view's space, and
 * CalculateOffset turns a gap at an end into the correction that closes it. OnBeginDrag records
 * the start that OnDrag builds on; LateUpdate gathers velocity during the drag and glides or
 * springs back after it. ReportIfMoved keeps the last position and bounds, and notifies listeners
 * when either changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A critically damped spring towards `target` (no overshoot).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the caller passes 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any x from 0 up, so a long frame cannot
    // make the spring explode.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // With current 0, target 10 and out 12 both comparisons are true, so out becomes 10; moving
    // downward, both are false once out is below the target.
    if ((target - current > 0) == (out > target)) {  // went past: stop there
        out = target;
        velocity = 0;
    }
    return out;
}

// How far content pulled `overStretch` past its end is drawn: ever less for more.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 400, a stretch of 400 is drawn as (1 - 1/1.55) * 400, about 142; however far
    // the pull, the result stays below the view's size.
    float s = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0 ? -s : s;
}

}  // namespace

RectTransform* ScrollRect::Content() const {
    return content_.Get();
}
void ScrollRect::SetContent(RectTransform* c) {
    content_ = Ref<RectTransform>(c);
}
void ScrollRect::SetViewport(RectTransform* v) {
    viewport_ = Ref<RectTransform>(v);
}

RectTransform* ScrollRect::Viewport() const {
    // Without an assigned viewport the element's own rectangle is the view; the result is null if
    // its transform is not a RectTransform.
    if (auto* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

bool ScrollRect::Usable() const {
    return IsActiveAndEnabled() && content_ && Viewport();
}

ScrollRect::Bounds ScrollRect::GetBounds() const {
    Bounds b;
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return b;
    b.view = view->GetRect();
    // Content directly in the view (the usual case) is measured in the view's
    // own space without a round trip through world space, so ends line up exactly.
    glm::mat4 toView = content->Parent() == view ? content->LocalMatrix()
                                                 : view->WorldToLocalMatrix() * content->LocalToWorldMatrix();
    auto corners = content->GetLocalCorners();
    // Starts inside out so the first corner sets both ends. Using all the corners gives the
    // enclosing box even for rotated content.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (auto& c : corners) {
        glm::vec2 p(toView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    glm::vec2 size = hi - lo;
    glm::vec2 excess = b.view.Size() - size;
    glm::vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view 400 high, content 100 high and pivot y 1, the excess of 300 is added below,
        // so a short list rests against the top.
        if (excess[a] > 0) {
            lo[a] -= excess[a] * pivot[a];
            hi[a] += excess[a] * (1.0f - pivot[a]);
        }
    }
    b.content = Rect::MinMax(lo, hi);
    return b;
}

// Returns the correction to add on top of delta. For a view from 0 to 400 and content from -50 to
// 550, a delta of 80 puts the low end at 30, so the offset is -30.
glm::vec2 ScrollRect::CalculateOffset(const Bounds& b, glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    glm::vec2 min = b.content.Min() + delta, max = b.content.Max() + delta;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal_ : vertical_)) continue;
        // GetBounds makes the content at least as large as the view, so only one end can show a
        // gap at a time.
        if (min[a] > b.view.Min()[a]) {
            offset[a] = b.view.Min()[a] - min[a];
        } else if (max[a] < b.view.Max()[a]) {
            offset[a] = b.view.Max()[a] - max[a];
        }
    }
    return offset;
}

// Gives 0 when the low ends meet and 1 when the high ends do: a view from 0 to 400 and content
// from -300 to 700 give 300 / 600 = 0.5. Content stretched past an end gives values outside 0 to
// 1.
float ScrollRect::NormalizedAlong(int axis) const {
    if (!content_ || !Viewport()) return 0;
    Bounds b = GetBounds();
    float hidden = b.content.Size()[axis] - b.view.Size()[axis];
    float beyond = b.view.Min()[axis] - b.content.Min()[axis];
    // Content that fits hides nothing, so there is no range to divide by and the answer is one of
    // the ends.
    if (hidden <= 0) return beyond > 0.001f ? 1.0f : 0.0f;
    return beyond / hidden;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    RectTransform* content = content_.Get();
    if (!content || !Viewport()) return;
    Bounds b = GetBounds();
    float hidden = b.content.Size()[axis] - b.view.Size()[axis];
    // NormalizedAlong solved for the content's low end: with 600 hidden, a value of 1 puts it 600
    // below the view's. The value is not clamped here.
    float wantMin = b.view.Min()[axis] - value * std::max(hidden, 0.0f);
    float move = wantMin - b.content.Min()[axis];
    glm::vec2 p = content->AnchoredPosition();
    if (std::abs(move) > 0.0001f) {
        p[axis] += move;
        content->SetAnchoredPosition(p);
    }
    velocity_[axis] = 0;
    ReportIfMoved();
}

// Each axis is set and reported by itself, so a change of both can notify listeners twice, the
// first time with the old y.
void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAlong(0, p.x);
    SetNormalizedAlong(1, p.y);
}

void ScrollRect::ScrollToTop() {
    StopMovement();
    SetNormalizedAlong(1, 1.0f);
}

void ScrollRect::ScrollTo(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    StopMovement();
    SetContentAnchoredPosition(position);
    // Measured after the move, so the correction fits the new position; with Unrestricted movement
    // it is zero and the position stands.
    Bounds b = GetBounds();
    glm::vec2 offset = CalculateOffset(b, glm::vec2(0));
    if (offset != glm::vec2(0)) SetContentAnchoredPosition(content->AnchoredPosition() + offset);
    ReportIfMoved();
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* content = content_.Get();
    if (!content) return;
    glm::vec2 cur = content->AnchoredPosition();
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p != cur) content->SetAnchoredPosition(p);
}

// Stops a glide as soon as the content is pressed, before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = glm::vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!Usable()) return;
    pointerStartLocal_ = Viewport()->ScreenToLocal(e.position);
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !Usable()) return;
    glm::vec2 local = Viewport()->ScreenToLocal(e.position);
    // Measured from the start of the drag rather than the last event, so rounding does not add up
    // and the content follows the pointer back after being pulled past an end.
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Bounds b = GetBounds();
    glm::vec2 offset = CalculateOffset(b, position - content_->AnchoredPosition());
    // Puts the content exactly at its end; elastic movement then gives part of the pull back. An
    // offset of -100 in a view of 400 leaves the content about 48 past the end.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], b.view.Size()[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!Usable()) return;
    glm::vec2 d = e.scrollDelta;
    // One wheel serves the one axis that scrolls.
    if (vertical_ && !horizontal_) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    } else if (horizontal_ && !vertical_) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0;
    }
    // Wheel up shows what is above: the content moves down.
    glm::vec2 position = content_->AnchoredPosition() + glm::vec2(d.x, -d.y) * scrollSensitivity_;
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(GetBounds(), position - content_->AnchoredPosition());
    // Makes the next LateUpdate spring back three times slower, so wheel steps past an end are not
    // pulled back at once; LateUpdate clears it.
    scrolling_ = true;
    SetContentAnchoredPosition(position);
    ReportIfMoved();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content || !Viewport()) return;
    float dt = Time::DeltaTime();
    Bounds b = GetBounds();
    glm::vec2 offset = CalculateOffset(b, glm::vec2(0));
    if (dt > 0 && !dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? horizontal_ : vertical_)) {
                velocity_[a] = 0;
                continue;
            }
            if (movementType_ == MovementType::Elastic && offset[a] != 0) {
                // Snaps over the last hundredth, as the spring alone would creep towards the end
                // for many frames.
                if (std::abs(offset[a]) < 0.01f) {
                    position[a] += offset[a];
                    velocity_[a] = 0;
                    continue;
                }
                float speed = velocity_[a];
                float smooth = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
                velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia_) {
                // The rate is the share of speed kept after one second, whatever the frame rate:
                // at 0.25, two frames of 0.5 s halve the speed twice, the same as one frame of 1
                // s.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // b dates from before this frame's move, so the whole step is passed as delta.
            glm::vec2 o = CalculateOffset(b, position - content->AnchoredPosition());
            position += o;
            for (int a = 0; a < 2; ++a)
                if (o[a] != 0) velocity_[a] = 0;  // stopped at the end
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // Must come before ReportIfMoved, which overwrites prevPosition_; OnDrag does not report,
        // so the difference still holds the frame's drag.
        glm::vec2 fresh = (content->AnchoredPosition() - prevPosition_) / dt;
        // Blends instead of replacing: a frame of 0.02 s takes a fifth of the new speed, one of
        // 0.1 s or more takes all. Holding still before release therefore lets the speed fade.
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    scrolling_ = false;
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
    RectTransform* content = content_.Get();
    if (!content) return;
    Rect bounds = GetBounds().content;
    glm::vec2 p = content->AnchoredPosition();
    // Bounds count too, since resized content changes the normalized position while the anchored
    // one stays put.
    if (p == prevPosition_ && bounds == prevContentBounds_) return;
    // Stored before notifying, so a listener that calls back in without moving anything ends at
    // the check above instead of recursing.
    prevPosition_ = p;
    prevContentBounds_ = bounds;
    onValueChanged_.OnNext(NormalizedPosition());
}

// Covers the settings only; velocity, drag state and the last reported position belong to the
// running element.
void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Field("content", content_);
    v.Field("viewport", viewport_);
    v.Field("horizontal", horizontal_);
    v.Field("vertical", vertical_);
    v.Field("movementType", movementType_);
    v.Field("elasticity", elasticity_);
    v.Field("inertia", inertia_);
    v.Field("decelerationRate", decelerationRate_);
    v.Field("scrollSensitivity", scrollSensitivity_);
}

}  // namespace engine
