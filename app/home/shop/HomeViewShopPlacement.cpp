/*
 * On Awake, instantiates the shop panel template under the slot's transform and keeps a reference
 * for GetPanel. If slot or template is missing, it logs an error and creates nothing.
 */
#include "app/home/shop/HomeViewShopPlacement.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

void HomeViewShopPlacement::VisitFields(engine::FieldVisitor& v) {
    v.Field("panelTemplate", panelTemplate);
    v.Field("slot", slot);
}

void HomeViewShopPlacement::Awake() {
    // Awake runs once per component, so the slot never gets a second panel.
    engine::GameObject* target = slot.Get();
    const engine::Template* tmpl = panelTemplate.Get();
    if (!target || !tmpl) {
        // The message names one missing part; when both are missing, it names the slot.
        engine::Log::Error("HomeViewShopPlacement: {} missing; the shop shows nothing",
                           target ? "the panel template is" : "the canvas's shop slot is");
        return;
    }
    panel = engine::Instantiate(*tmpl, target->GetTransform());
}

}  // namespace mirova
