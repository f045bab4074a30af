#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"

namespace mirova {

// Sizes its rectangle to the parent's (or the screen's) size less a padding,
// anchored at the parent's top-right corner.
class FlexibleSizeFitterWithPadding : public engine::Component {
public:
    engine::RectOffset padding;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
