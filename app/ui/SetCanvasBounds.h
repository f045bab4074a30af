#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// Keeps `panel` fitted to the screen's safe area, following its changes.
class SetCanvasBounds : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panel;
    engine::Rect lastSafeArea{0, 0, 0, 0};

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
