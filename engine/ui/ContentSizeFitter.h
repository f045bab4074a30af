#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes its own rectangle to what its layout elements ask (a text's
// preferred height, a layout group's total), per axis.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontalFit_; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
    void SetVerticalFit(FitMode m) { verticalFit_ = m; }

    void SetLayout(int axis) override;
    void VisitFields(FieldVisitor& v) override;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize");
