#pragma once

namespace engine {

// Something that has sizes for the layout to respect: a text, an image, a
// layout group (from its children), a LayoutElement (authored sizes).
// A negative size means "no opinion". Axis 0 is horizontal, 1 vertical.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before sizes are read for an axis (the horizontal
    // axis first, so vertical sizes may depend on the settled width).
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    // Among elements on one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

// Something that sets sizes or positions during the layout pass, top-down,
// one axis at a time.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
};

// A controller of its own object's rectangle (a fitter). On one object these
// run before the controllers of children (layout groups).
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
