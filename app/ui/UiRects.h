#pragma once

#include <glm/glm.hpp>

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace mirova::detail {

// The rectangle of a component's object, or nullptr when it is no UI element.
engine::RectTransform* RectOf(const engine::Component& component);
// The parent rectangle's size, or the screen's size in pixels when the parent is no UI element.
glm::vec2 ParentOrScreenSize(const engine::RectTransform& rect);

}  // namespace mirova::detail
