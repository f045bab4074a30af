/*
 * Flattens a canvas hierarchy into one list of enabled graphics, pairing each with the group
 * effect and clip gathered by walking up from its object.
 */
#include "engine/ui/CanvasGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// An empty result means unclipped, which differs from an empty rectangle. The walk starts at the
// object itself, so a mask also clips graphics beside it on its own object.
std::optional<Rect> ClipOf(const GameObject& go) {
    std::optional<Rect> clip;
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (auto* m : g->GetComponents<RectMask2D>()) {
            if (!m->Enabled()) continue;
            auto* rt = dynamic_cast<RectTransform*>(g->GetTransform());
            if (!rt) continue;
            Rect r = rt->ScreenRect();
            clip = clip ? clip->Intersect(r) : r;
        }
    }
    return clip;
}
}  // namespace

std::vector<CanvasGraphics::Entry> CanvasGraphics::Collect(Canvas& root) {
    std::vector<Entry> out;
    root.GetGameObject()->VisitDepthFirst(false, [&](const GameObject& go) {
        for (auto* g : go.GetComponents<Graphic>()) {
            if (!g->Enabled()) continue;
            out.push_back({g, CanvasGroup::EffectOn(&go), ClipOf(go)});
        }
        return true;
    });
    return out;
}

}  // namespace engine
