/*
 * Derives a UI element's size and local position from anchors, pivot, anchored position and size
 * delta, and keeps that derivation working in both directions. Setters store values and then call
 * Changed, which walks down the subtree because children measure themselves against this
 * rectangle. SyncSelf writes the local position and remembers it with the parent;
 * OnTransformChanged compares against that memory to tell an outside move, which updates the
 * anchored position, from a reparent, which calls for a new placement. Sizes are not cached, so a
 * query follows the parent chain.
 */
#include "engine/ui/RectTransform.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    placed_ = true;  // an explicit position: nothing to adopt
    Changed();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    Changed();
}

glm::vec2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 delta = v - OffsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += delta * (glm::vec2(1.0f) - pivot_);
    Changed();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 delta = v - OffsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += delta * pivot_;
    Changed();
}

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(Parent());
}

glm::vec2 RectTransform::ParentSize() const {
    auto* p = ParentRect();
    return p ? p->Size() : glm::vec2(0.0f);
}

Rect RectTransform::GetRect() const {
    // Without a RectTransform parent the parent size is 0 and the size delta alone counts.
    glm::vec2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    auto* p = ParentRect();
    if (!p) return glm::vec2(0.0f);
    Rect pr = p->GetRect();
    // With a parent 200 wide whose pivot is 0.5, anchors 0 to 1 and a pivot of 0.25 here give -100
    // + 200 * 0.25 = -50.
    glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.Min() + pr.Size() * a;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 parent = ParentSize();
    // Anchors 0 to 1 in a parent 400 wide need a delta of -100 to reach 300.
    sizeDelta_[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // Top and right insets point in the negative direction: inset 10, size 40 and pivot 0.5 give
    // -30, which puts that edge 10 inside the parent's.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    placed_ = true;  // an explicit position: nothing to adopt
    Changed();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {glm::vec3(r.XMin(), r.YMin(), 0), glm::vec3(r.XMin(), r.YMax(), 0),
            glm::vec3(r.XMax(), r.YMax(), 0), glm::vec3(r.XMax(), r.YMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const glm::mat4& m = LocalToWorldMatrix();
    for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.0f));
    return c;
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    // All four corners are compared, since rotation can make any of them the extreme one.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    auto p = RectTransformUtility::ScreenPointToLocalPointInRectangle(*this, screenPoint);
    // Edge-on to the screen: no point of the plane is under the pointer; report one far outside.
    return p ? *p : glm::vec2(std::numeric_limits<float>::infinity());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(*this, screenPoint);
}

void RectTransform::SyncSelf() {
    if (!GetGameObject()) return;
    glm::vec3 local = LocalPosition();
    if (!placed_) {
        // A plain transform placed before this one took its place: keep that placement.
        if (glm::vec2(local) != glm::vec2(0.0f)) anchoredPosition_ = glm::vec2(local) - AnchorReference();
        placed_ = true;
    }
    parentSeen_ = Parent();
    glm::vec2 want = AnchorReference() + anchoredPosition_;
    // Recorded before the early return and the write, so OnTransformChanged can recognise this
    // value as our own.
    written_ = want;
    if (glm::vec2(local) == want) return;
    // Keeps OnTransformChanged from reacting to a notification raised by this write.
    syncing_ = true;
    SetLocalPosition(glm::vec3(want, local.z));
    syncing_ = false;
}

void RectTransform::ApplyPlacement() {
    SyncSelf();
    auto* go = GetGameObject();
    if (!go) return;
    for (auto& child : go->Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child->GetTransform())) rt->ApplyPlacement();
}

void RectTransform::Changed() {
    ApplyPlacement();
}

void RectTransform::OnTransformChanged() {
    if (syncing_ || !GetGameObject()) return;
    glm::vec2 local(LocalPosition());
    // This test precedes the parent check, so a reparent that also changed the local position
    // keeps its place.
    if (placed_ && local != written_) {
        // Someone moved the local position (a tween, a reparent that kept the
        // world placement): the anchored position follows.
        anchoredPosition_ = local - AnchorReference();
        written_ = local;
        parentSeen_ = Parent();
        return;
    }
    if (placed_ && Parent() != parentSeen_) {
        // A new parent with the local values kept: lay out against the new parent.
        ApplyPlacement();
    }
}

void RectTransform::VisitFields(FieldVisitor& v) {
    Transform::VisitFields(v);
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    if (v.Reading()) {
        placed_ = true;
        // Data with only a plain position is converted here, after the anchors and pivot that the
        // conversion depends on were visited.
        if (!v.Has("anchoredPosition") && v.Has("position")) {
            anchoredPosition_ = glm::vec2(LocalPosition()) - AnchorReference();
        }
        ApplyPlacement();
    }
}

}  // namespace engine
