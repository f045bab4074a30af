#pragma once

namespace engine {

class RectTransform;

// The layout pass over a tree of UI elements: for the horizontal axis and
// then the vertical one, sizes are gathered bottom-up (ILayoutElement) and
// then applied top-down (ILayoutController: an object's own fitters before
// its layout group). Inactive objects and disabled components take no part.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform& root);
    // Lays out `root`'s tree now and puts its elements in place (for code
    // that reads sizes right after changing content).
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
