/*
 * Finds a component's UI rectangle by its transform's run-time type, and measures the space around
 * a rectangle.
 */
#include "app/ui/UiRects.h"

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace mirova::detail {

engine::RectTransform* RectOf(const engine::Component& component) {
    // The cast gives null for a transform of another type, so callers must check the result.
    return dynamic_cast<engine::RectTransform*>(component.GetTransform());
}

glm::vec2 ParentOrScreenSize(const engine::RectTransform& rect) {
    if (auto* parent = rect.ParentRect()) return parent->Size();
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

}  // namespace mirova::detail
