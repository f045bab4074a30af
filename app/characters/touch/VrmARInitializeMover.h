#pragma once

#include <glm/glm.hpp>

#include "app/frame/InterfaceRef.h"

namespace mirova {

class ICharacterVrmDisplay;

// AR mode: puts the character at a world point, turned about the vertical
// axis only so that it faces the viewport camera.
class VrmARInitializeMover {
public:
    explicit VrmARInitializeMover(ICharacterVrmDisplay* characterVrmDisplay);

    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;

    void Invoke(const glm::vec3& characterVrmPosition);
};

}  // namespace mirova
