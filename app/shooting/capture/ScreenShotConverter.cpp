/*
 * Loads a photo file into a texture and wraps it in a sprite. The file is read whole, decoded and
 * handed to the World before the sprite is made, so imageSprite is assigned only after the picture
 * has loaded.
 */
#include "app/shooting/capture/ScreenShotConverter.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace mirova {

ScreenShotConverter::ScreenShotConverter(engine::Camera* camera, std::string path)
    : cameraForScreenShot(camera), photoPath(std::move(path)) {}

void ScreenShotConverter::ConvertToSprite() {
    std::ifstream in(photoPath, std::ios::binary);
    if (!in) {
        engine::Log::Error("photo: cannot read {}", photoPath);
        return;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The camera may be gone by now; the texture then starts at 1 by 1.
    auto* camera = cameraForScreenShot.Get();
    // Made at the camera's size; the picture's own size replaces it when it loads.
    auto texture = std::make_unique<engine::Texture>(camera ? camera->PixelWidth() : 1,
                                                     camera ? camera->PixelHeight() : 1);
    std::string error;
    // The unique_ptr still owns the texture here, so bytes that do not decode cost nothing beyond
    // this call: it is freed on return.
    if (!texture->LoadImage(bytes, &error)) {
        engine::Log::Error("photo: {} is not a picture: {}", photoPath, error);
        return;
    }
    auto* owned = static_cast<engine::Texture*>(engine::World::Current().AdoptAsset(std::move(texture)));
    imageSprite = engine::Ref<engine::Sprite>(engine::Sprite::Create(owned, glm::vec2(0.0f)));
}

}  // namespace mirova
