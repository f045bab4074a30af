#pragma once

#include <optional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;

// The graphics of a root canvas in drawing order (hierarchy order; later is
// on top), each with what the objects above it say: canvas groups and the
// clipping of RectMask2D. Shared by drawing and pointer raycasts, so what
// the pointer hits is what is drawn there.
class CanvasGraphics {
public:
    struct Entry {
        Graphic* graphic;
        CanvasGroup::Effect group;
        std::optional<Rect> clip;  // screen space
    };
    static std::vector<Entry> Collect(Canvas& rootCanvas);
};

}  // namespace engine
