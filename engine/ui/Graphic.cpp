/*
 * Ties a drawable component to its object's rectangle and canvas. Awake makes sure the object has
 * a RectTransform; the lookups search afresh on each call and give nullptr when they find none,
 * which Raycast treats as a miss.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!dynamic_cast<RectTransform*>(GetTransform())) GetGameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    // Disabled canvases are passed over, so the search goes on upwards.
    for (auto* go = GetGameObject(); go; go = go->Parent())
        for (auto* c : go->GetComponents<Canvas>())
            if (c->Enabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    auto* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
