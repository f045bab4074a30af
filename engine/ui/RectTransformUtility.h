#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// Screen points and UI rectangles. Screen points are pixels from the
// lower-left corner, y up; the view looks along the screen's normal, so a
// point maps onto a rectangle's plane even when the rectangle is tilted.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
    // The point in the rectangle's own space (its pivot at the origin); nothing
    // when the rectangle is edge-on to the screen.
    static std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                       glm::vec2 screenPoint);
    // The world point on the rectangle's plane under a screen point.
    static std::optional<glm::vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                       glm::vec2 screenPoint);
    // Where a world point appears on the screen (overlay canvases: its x and y).
    static glm::vec2 WorldToScreenPoint(const glm::vec3& world) { return glm::vec2(world); }
};

}  // namespace engine
