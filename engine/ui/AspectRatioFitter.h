#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Keeps its own rectangle at an aspect ratio (width / height): the width
// sets the height, the height sets the width, or the rectangle is the
// largest that fits inside its parent (FitInParent) or the smallest that
// covers it (EnvelopeParent), centred on the parent.
class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode GetAspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) { mode_ = m; }
    float AspectRatio() const { return ratio_; }
    // Ratios that are not positive and finite are refused (the old one stays).
    void SetAspectRatio(float r);

    void SetLayout(int axis) override;
    void VisitFields(FieldVisitor& v) override;

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::AspectRatioFitter::AspectMode, "None", "WidthControlsHeight",
                        "HeightControlsWidth", "FitInParent", "EnvelopeParent");
