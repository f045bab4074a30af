#include "app/assets/RegisterTextureAsset.h"

#include <string>

#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/bundle/BundleError.h"
#include "engine/ui/Texture.h"

namespace mirova {

void RegisterTextureAsset() {
    engine::AssetTypeRegistry::Register(
        "texture", [](const engine::AssetData& data) -> std::unique_ptr<engine::Object> {
            std::string error;
            auto texture = engine::Texture::Decode(data.bytes, &error);
            // Bytes that are not a picture are a damaged entry, not an empty texture.
            if (!texture)
                throw engine::BundleError(
                    engine::BundleErrorKind::Corrupt,
                    "entry \"" + std::string(data.path) + "\" is not a picture: " + error);
            texture->SetName(std::string(data.name));
            return texture;
        });
}

}  // namespace mirova
