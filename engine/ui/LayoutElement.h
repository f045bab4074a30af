#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Authored sizes for the layout, overriding what the object's text or image
// would ask (it has priority 1). -1 leaves a size to the others.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    void SetMinSize(int axis, float v) { (axis == 0 ? minWidth_ : minHeight_) = v; }
    void SetPreferredSize(int axis, float v) { (axis == 0 ? preferredWidth_ : preferredHeight_) = v; }
    void SetFlexibleSize(int axis, float v) { (axis == 0 ? flexibleWidth_ : flexibleHeight_) = v; }

    float MinSize(int axis) const override { return axis == 0 ? minWidth_ : minHeight_; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth_ : preferredHeight_; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth_ : flexibleHeight_; }
    int LayoutPriority() const override { return layoutPriority_; }

    void VisitFields(FieldVisitor& v) override;

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine
