/*
 * Keeps root canvases matched to the screen and finds which canvases are roots. A forced update
 * takes the active roots in sorting order, fits each rectangle to the screen, then rebuilds its
 * layout and applies the placement. Enabled canvases further up the hierarchy decide whether a
 * canvas is a root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    UiSystem::Ensure();
    if (!dynamic_cast<RectTransform*>(GetTransform())) GetGameObject()->AddComponent<RectTransform>();
}

RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

bool Canvas::IsRootCanvas() const {
    // Walks all ancestors, not just the parent; a disabled canvas above does not count.
    for (auto* go = GetGameObject()->Parent(); go; go = go->Parent())
        for (auto* c : go->GetComponents<Canvas>())
            if (c->Enabled()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (auto* go = GetGameObject()->Parent(); go; go = go->Parent())
        for (auto* c : go->GetComponents<Canvas>())
            if (c->Enabled()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : GameObject::FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sorting order keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return out;
}

void Canvas::UpdateRootRect() {
    auto* rt = GetRectTransform();
    if (!rt) return;
    glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    auto* scaler = GetGameObject()->GetComponent<CanvasScaler>();
    float scale = (scaler && scaler->Enabled()) ? scaler->ComputeScale(screen) : scaleFactor_;
    appliedScale_ = scale;
    // Setting only what differs keeps an unchanged canvas from re-placing its whole tree.
    if (rt->AnchorMin() != glm::vec2(0) || rt->AnchorMax() != glm::vec2(0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->Pivot() != glm::vec2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    // Size is in canvas units: a 1920x1080 screen at scale 2 gives 960x540, which the local scale
    // below brings back to the full screen.
    if (rt->SizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    if (rt->LocalScale() != glm::vec3(scale, scale, 1)) rt->SetLocalScale({scale, scale, 1});
    if (rt->LocalRotation() != glm::quat(1, 0, 0, 0)) rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 center(screen * 0.5f, 0.0f);
    // Under a parent the anchored position would be relative to that parent, so the world position
    // is set to the screen centre instead.
    if (rt->Parent()) {
        if (rt->Position() != center) rt->SetPosition(center);
    } else if (rt->AnchoredPosition() != glm::vec2(center)) {
        rt->SetAnchoredPosition(glm::vec2(center));
    }
}

void Canvas::ForceUpdateCanvases() {
    for (auto* c : RootCanvases()) {
        // The root's size must be set first, because the layout below it is computed from that
        // size.
        c->UpdateRootRect();
        if (auto* rt = c->GetRectTransform()) {
            LayoutRebuilder::Rebuild(*rt);
            rt->ApplyPlacement();
        }
    }
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("renderMode", renderMode_);
    v.Field("sortingOrder", sortingOrder_);
    v.Field("scaleFactor", scaleFactor_);
    // A loaded factor goes through the setter, just like one set from code.
    if (v.Reading()) SetScaleFactor(scaleFactor_);
}

}  // namespace engine
