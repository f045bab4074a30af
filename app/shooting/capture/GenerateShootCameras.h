#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace mirova {

class ICharacterVrmDisplay;

// The cameras a capture composes, in drawing order: the app's main camera
// (the background or the live camera picture) first, then the character's.
// A camera that is missing (no main camera registered yet) is left out.
class GenerateShootCameras {
public:
    static GenerateShootCameras InstanceForScreenShot(engine::Camera* vrmCamera);
    static GenerateShootCameras InstanceByCharacterVrm(ICharacterVrmDisplay* display);

    // A new copy, live cameras only.
    std::vector<engine::Camera*> GetArray() const;
    const std::vector<engine::Ref<engine::Camera>>& GetList() const { return cameras; }

private:
    explicit GenerateShootCameras(std::vector<engine::Ref<engine::Camera>> list) : cameras(std::move(list)) {}

    std::vector<engine::Ref<engine::Camera>> cameras;
};

}  // namespace mirova
