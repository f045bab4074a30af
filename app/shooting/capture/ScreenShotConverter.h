#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

namespace mirova {

// Reads a photo file back into a sprite over the whole picture (pivot at the lower-left corner).
class ScreenShotConverter {
public:
    ScreenShotConverter(engine::Camera* camera, std::string photoPath);

    // On a file that is missing or not a picture the sprite stays none (and the log says why).
    void ConvertToSprite();
    engine::Sprite* GetImageSprite() const { return imageSprite.Get(); }

private:
    engine::Ref<engine::Camera> cameraForScreenShot;
    engine::Ref<engine::Sprite> imageSprite;
    std::string photoPath;
};

}  // namespace mirova
