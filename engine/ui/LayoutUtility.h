#pragma once

namespace engine {

class RectTransform;

// The sizes an element asks of the layout, combined over the layout
// elements on its object: per kind of size the highest-priority element
// with an opinion (a value of 0 or more) decides; ties take the largest.
// No opinion gives 0 (min, preferred) or 0 (flexible). The preferred size
// is never below the min size.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // True when a LayoutElement on the object asks the layout groups to leave it alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
