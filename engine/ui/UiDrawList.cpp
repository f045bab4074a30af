/*
 * Turns the graphics collected from a canvas into self-contained drawables. Each one is placed on
 * screen, tested against its clip rectangle, coloured and then filled in by the graphic's own
 * Populate, and is skipped as soon as it proves to have nothing to show. Positions are read as
 * they stand, so layout has to be up to date before a canvas is built.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGraphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiCanvasDrawList UiDrawList::Build(Canvas& canvas) {
    UiCanvasDrawList list;
    list.canvas = Ref<Canvas>(&canvas);
    list.sortingOrder = canvas.SortingOrder();
    for (auto& entry : CanvasGraphics::Collect(canvas)) {
        Graphic* g = entry.graphic;
        auto* rt = g->GetRectTransform();
        if (!rt) continue;
        UiDrawable d;
        d.graphic = Ref<Graphic>(g);
        d.localToScreen = rt->LocalToWorldMatrix();
        auto corners = rt->GetWorldCorners();
        for (int i = 0; i < 4; ++i)
            d.corners[static_cast<size_t>(i)] = glm::vec2(corners[static_cast<size_t>(i)]);
        d.screenRect = rt->ScreenRect();
        d.clipRect = entry.clip;
        if (d.clipRect &&
            (d.clipRect->width <= 0 || d.clipRect->height <= 0 || !d.clipRect->Overlaps(d.screenRect)))
            continue;
        d.color = g->GetColor() * g->Tint();
        d.color.a *= entry.group.alpha;
        // A clear colour alone is no reason to skip here, since text runs can carry colours of
        // their own. Images are dropped for it below, once Populate has settled the kind.
        if (d.color.a <= 0 && entry.group.alpha <= 0) continue;
        if (!g->Populate(d, entry.group.alpha)) continue;
        if (d.kind == UiDrawable::Kind::Image && d.color.a <= 0) continue;
        list.drawables.push_back(std::move(d));
    }
    return list;
}

std::vector<UiCanvasDrawList> UiDrawList::Build(bool layOut) {
    if (layOut) Canvas::ForceUpdateCanvases();
    std::vector<UiCanvasDrawList> out;
    for (Canvas* c : Canvas::RootCanvases()) out.push_back(Build(*c));
    return out;
}

}  // namespace engine
