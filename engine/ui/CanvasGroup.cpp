/*
 * Folds the canvas groups from an object upwards into one effect, and loads and saves a group's
 * settings.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
    v.Field("ignoreParentGroups", ignoreParentGroups_);
    if (v.Reading()) SetAlpha(alpha_);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    for (; go; go = go->Parent()) {
        bool stop = false;
        for (auto* g : go->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // Nested groups multiply: 0.5 under 0.5 gives 0.25.
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Checked after the object's whole group list, so a second group beside the ignoring one
        // still counts.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
