#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EnumField.h"

namespace engine {

class RectTransform;

// The root of a piece of UI drawn over the screen. A root canvas (one with
// no enabled canvas above it) covers the whole screen: its rectangle is the
// screen size divided by its scale, its world units are screen pixels. Root
// canvases are drawn, and take the pointer, in ascending sort order; among
// equal orders the later in the hierarchy is on top. A canvas below another
// canvas is part of that canvas's drawing.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    RenderMode GetRenderMode() const { return renderMode_; }
    // The scale used when there is no CanvasScaler (1 by default).
    void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1; }
    // The scale applied at the last update.
    float ScaleFactor() const { return appliedScale_; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    RectTransform* GetRectTransform() const;

    // Sizes every root canvas to the screen, runs the layout below them and
    // puts every element in place. The UI does this before the pointer is
    // routed and before drawing; call it to see layout changes at once.
    static void ForceUpdateCanvases();
    // The active root canvases, bottom first.
    static std::vector<Canvas*> RootCanvases();

    // Sizes this root canvas to the screen (what ForceUpdateCanvases does first).
    void UpdateRootRect();

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    int sortingOrder_ = 0;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
    float appliedScale_ = 1;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::Canvas::RenderMode, "ScreenSpaceOverlay");
