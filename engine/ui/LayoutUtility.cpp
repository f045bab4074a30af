/*
 * Answers size queries by scanning the components on one object and keeping a single winner,
 * separately for each kind of size. Disabled components and negative answers drop out before
 * priorities are compared, so a LayoutElement that leaves its width at -1 does not hide the width
 * of a lower-priority text.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
template <class Get>
float Combine(const RectTransform& rect, Get get) {
    float best = -1;
    int bestPriority = -1000000;
    for (auto& c : rect.GetGameObject()->Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->Alive() || !c->Enabled()) continue;
        float v = get(*e);
        if (v < 0) continue;
        int p = e->LayoutPriority();
        // With 80 at priority 0 and 50 at priority 1 the result is 50, whichever comes first; 80
        // and 50 at equal priority give 80.
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return std::max(best, 0.0f);
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Combine(rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = Combine(rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); });
    // A preferred 30 with a minimum of 50 gives 50.
    return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Combine(rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (auto* e : rect.GetGameObject()->GetComponents<LayoutElement>())
        if (e->Enabled() && e->IgnoreLayout()) return true;
    return false;
}

}  // namespace engine
