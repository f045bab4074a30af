#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace mirova {

class ICharacterVrmDisplay;

// The root transform of the character a viewport shows (nullptr when it shows
// none, or the character is gone).
engine::Transform* CharacterRootOf(ICharacterVrmDisplay* display);

// The turn about the vertical axis alone that makes +z point from `from`
// towards `to` (the y and w parts of the full look rotation, normalised).
// Identity when the two points are one above the other.
glm::quat YawRotationTowards(const glm::vec3& from, const glm::vec3& to);

}  // namespace mirova
